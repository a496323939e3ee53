#pragma once

// The benchmark inputs, made once per process.

#include <string>

namespace ZarodorBench {

/// The CommonMark specification text (bench/data), read on first use.
const std::string& SpecText();

/// A larger document (about 8 MB) mixing every core construct, generated from a fixed seed so
/// that every run measures the same text.
const std::string& GeneratedText();

}  // namespace ZarodorBench
