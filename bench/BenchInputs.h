#pragma once

// The benchmark inputs, made once per process.

#include <cstddef>
#include <string>

namespace ZarodorBench {

/// The CommonMark specification text (bench/data), read on first use.
const std::string& SpecText();

/// A larger document (about 8 MB) mixing every core construct, generated from a fixed seed so
/// that every run measures the same text.
const std::string& GeneratedText();

/// A bullet list nested `depth` levels deep: line i (from 0) is 2·i spaces and "- a".
std::string NestedListText(int depth);

/// `page` repeated, each copy on a line of its own, until the text holds at least `size` bytes;
/// the footnote labels of each copy ("[^note...") get the copy's number, so that every copy's
/// notes are its own.
std::string RepeatWithNumberedNotes(const std::string& page, std::size_t size);

/// The bytes of the file at `path`; std::runtime_error when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace ZarodorBench
