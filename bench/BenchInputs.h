#pragma once

// The benchmark inputs, made once per process.

#include <string>

namespace ZarodorBench {

/// The CommonMark specification text (bench/data), read on first use.
const std::string& SpecText();

/// A larger document (about 8 MB) mixing every core construct, generated from a fixed seed so
/// that every run measures the same text.
const std::string& GeneratedText();

/// A bullet list nested `depth` levels deep: line i (from 0) is 2·i spaces and "- a".
std::string NestedListText(int depth);

}  // namespace ZarodorBench
