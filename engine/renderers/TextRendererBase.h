#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/StringSlice.h"
#include "engine/helpers/TextWriter.h"
#include "engine/renderers/RendererBase.h"

namespace Zarodor::Renderers {

/// `TextRendererBase<>` is the renderer that writes text to a `TextWriter`;
/// `TextRendererBase<T>` (T the concrete renderer) adds line tracking, indentation and the write
/// operations every object renderer uses, each returning the renderer so that calls chain.
template <class T = void>
class TextRendererBase;

template <>
class TextRendererBase<void> : public RendererBase {
 public:
  /// One level of indentation: a constant text written at every line start, or a list of
  /// texts given out one per line start, then the empty text.
  class Indent {
   public:
    explicit Indent(std::string constant) : constant_(std::move(constant)), isConstant_(true) {}
    explicit Indent(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    /// The text for the next line start.
    std::string_view Next() {
      if (isConstant_) return constant_;
      if (next_ >= lines_.size()) return {};
      return lines_[next_++];
    }

   private:
    std::string constant_;
    bool isConstant_ = false;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
  };

  /// The writer the output goes to (never null).
  Helpers::TextWriter& Writer() const noexcept { return *writer_; }

  /// Points the renderer at another writer and sets that writer's line ending to "\n". Null
  /// raises ArgumentNullException "value".
  void SetWriter(Helpers::TextWriter* value);

  /// Writes `node`; the output is in `Writer()`.
  void Render(Syntax::MarkdownObject& node) override { Write(&node); }

 protected:
  explicit TextRendererBase(Helpers::TextWriter* writer);

  // The engine's own writer when `Writer()` is one (direct writes), else null.
  Helpers::FastStringWriter* FastWriter() const noexcept { return fastWriter_; }

  // The raw output, after indentation has been handled. The engine's own writer is called
  // directly, without a virtual call.
  void Emit(std::string_view text) {
    if (fastWriter_ != nullptr) [[likely]] {
      fastWriter_->Write(text);
    } else {
      writer_->Write(text);
    }
  }
  void Emit(char c) {
    if (fastWriter_ != nullptr) [[likely]] {
      fastWriter_->Write(c);
    } else {
      writer_->Write(c);
    }
  }

 private:
  Helpers::TextWriter* writer_ = nullptr;
  Helpers::FastStringWriter* fastWriter_ = nullptr;  // writer_ when it is the engine's own kind
};

template <class T>
class TextRendererBase : public TextRendererBase<void> {
 public:
  using RendererBase::Write;

  /// The indentation levels, written in order at each line start.
  std::vector<Indent> Indents;
  /// The output so far ends a line, or nothing was written yet.
  bool PreviousWasLine = true;

  /// Writes the indents when a line has just begun.
  T& WriteIndent() {
    if (PreviousWasLine) WriteIndentCore();
    return Self();
  }

  T& WriteIndentCore() {
    PreviousWasLine = false;
    if (!Indents.empty()) [[unlikely]] {
      WriteIndents();
    }
    return Self();
  }

  /// The text unchanged, after pending indents (an empty text still writes them).
  T& Write(std::string_view text) {
    WriteIndent();
    Emit(text);
    return Self();
  }
  T& Write(const char* text) { return Write(std::string_view(text == nullptr ? "" : text)); }
  T& Write(const std::string& text) { return Write(std::string_view(text)); }

  T& Write(char c) {
    WriteIndent();
    Emit(c);
    return Self();
  }

  /// The slice's characters; an empty slice writes nothing at all, not even the indents.
  T& Write(const Helpers::StringSlice& slice) {
    if (slice.IsEmpty()) return Self();
    WriteIndent();
    Emit(slice.AsSpan());
    return Self();
  }

  T& WriteLine() {
    WriteIndent();
    PreviousWasLine = true;
    Emit('\n');
    return Self();
  }
  T& WriteLine(std::string_view text) {
    WriteIndent();
    PreviousWasLine = true;
    Emit(text);
    Emit('\n');
    return Self();
  }
  T& WriteLine(const char* text) {
    return WriteLine(std::string_view(text == nullptr ? "" : text));
  }
  T& WriteLine(const std::string& text) { return WriteLine(std::string_view(text)); }
  T& WriteLine(char c) {
    WriteIndent();
    PreviousWasLine = true;
    Emit(c);
    Emit('\n');
    return Self();
  }

  /// Ends the current line unless the output already ends one (or is empty).
  T& EnsureLine() {
    if (!PreviousWasLine) {
      PreviousWasLine = true;
      Emit('\n');
    }
    return Self();
  }

  /// An indentation level that gives the texts out one per line start, then the empty text.
  T& PushIndent(std::vector<std::string> lines) {
    Indents.emplace_back(std::move(lines));
    PreviousWasLine = true;
    return Self();
  }
  /// An indentation level that writes `text` at every line start.
  T& PushIndent(std::string text) {
    Indents.emplace_back(std::move(text));
    PreviousWasLine = true;
    return Self();
  }

  /// Removes the last indentation level; InvalidOperationException "No indent to pop" when
  /// there is none.
  T& PopIndent() {
    if (Indents.empty()) Helpers::ThrowHelper::InvalidOperationException("No indent to pop");
    Indents.pop_back();
    return Self();
  }

  /// Makes the renderer ready for another document (the writer is the pool's business).
  void Reset() {
    ChildrenDepth = 0;
    PreviousWasLine = true;
    Indents.clear();
  }

 protected:
  explicit TextRendererBase(Helpers::TextWriter* writer) : TextRendererBase<void>(writer) {}

 private:
  T& Self() noexcept { return static_cast<T&>(*this); }

  // Out of line, so that every inlined write keeps only the flag test.
  [[gnu::noinline]] void WriteIndents() {
    for (Indent& indent : Indents) Emit(indent.Next());
  }
};

}  // namespace Zarodor::Renderers
