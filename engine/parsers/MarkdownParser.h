#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Zarodor {
class MarkdownParserContext;
class MarkdownPipeline;
}  // namespace Zarodor

namespace Zarodor::Syntax {
class ContainerBlock;
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Turns Markdown text into a document: the block phase over every line, then the inline phase
/// over every leaf, then the pipeline's document-processed event. The two phases never mix.
class MarkdownParser {
 public:
  MarkdownParser() = delete;

  /// Parses `text` with `pipeline` (null: the engine's default CommonMark pipeline). `context`
  /// is handed untouched to the processors and through them to every parser. The document
  /// keeps its own copy of the text, in which every U+0000 has become U+FFFD.
  static std::unique_ptr<Syntax::MarkdownDocument> Parse(
      std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
      MarkdownParserContext* context = nullptr);

  /// A text that `CheckLength` let through: the parse entries that take one do not ask again.
  class CheckedText {
   public:
    std::string_view Text() const noexcept { return text_; }

   private:
    friend class MarkdownParser;
    explicit CheckedText(std::string_view text) noexcept : text_(text) {}
    std::string_view text_;
  };

  /// Raises ArgumentOutOfRangeException "text" when `text` is too long for the engine (see
  /// `Helpers::LineReader::MaxTextLength`) once each U+0000 has become the three bytes of
  /// U+FFFD; returns it as checked. Every parse of a plain text asks this first; a caller that
  /// makes something for the text before parsing it (`Markdown::ToHtml` sizes its writer) asks
  /// first and parses the checked text, so that a conversion asks once.
  static CheckedText CheckLength(std::string_view text);

  /// As `Parse`, but the document views `text` instead of copying it (a copy is made only when
  /// a U+0000 must be replaced), so `text` must outlive the document and stay unchanged.
  static std::unique_ptr<Syntax::MarkdownDocument> ParseBorrowed(
      std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
      MarkdownParserContext* context = nullptr);
  static std::unique_ptr<Syntax::MarkdownDocument> ParseBorrowed(
      CheckedText text, const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
      MarkdownParserContext* context = nullptr);

  /// Receives the children [from, to) of `container` (the document) once the inline phase is
  /// done with them, in order (a block kept to the end last): each child exactly once.
  using BlocksDone = std::function<void(Syntax::ContainerBlock& container, int from, int to)>;

  /// Whether a staged parse with `pipeline` may take the streaming road: every extension allows
  /// it (`IMarkdownExtension::AllowsStreaming`) and no block parser has a `Closed` or
  /// `InlinesProcessed` handler.
  static bool MayStream(const MarkdownPipeline& pipeline);

  /// Whether the output of a staged parse may hold texts known only once the document is done.
  enum class LaterText : bool { Refused, Allowed };

  /// Receives the child at `index` of `container` (the document) when it goes before its
  /// inlines are final: a leaf in it named a link reference definition that was not read yet.
  /// The caller leaves a later text in its place; once the parse returns, the block holds its
  /// final inlines (made in the document's arena) and is written there.
  using BlockWaits = std::function<void(Syntax::ContainerBlock& container, int index)>;

  /// Told that every block given to `BlockWaits` so far holds its final inlines already (each
  /// label it named is defined, or can be defined by no later line): the caller writes their
  /// later texts now, since those inlines go once it returns.
  using WaitingFinal = std::function<void()>;

  /// `ParseBorrowed` for a caller that only renders the document and keeps nothing of it: the
  /// block phase runs whole as ever, but the inline phase hands the top-level blocks to `done`
  /// as soon as their inlines are parsed (a few dozen leaves' worth at a time), then destroys
  /// those inlines (the leaves lose their roots), so that the next blocks' inlines reuse their
  /// memory while it is in the cache. The document returned has no inlines left.
  ///
  /// Only for a pipeline that nothing else watches: no document-processed handlers, no trivia,
  /// and parsers that keep no inline of a leaf beyond the leaf and neither remove nor replace
  /// blocks in the inline phase. The default pipeline is one.
  ///
  /// A top-level block kept to the end (`InlineProcessor::KeepBlockToEnd`) keeps its inlines and
  /// goes to `done` last, after the document's end handlers. With `laterText` allowed, the caller
  /// promises that what it writes may hold texts filled in once the document is done (the HTML
  /// renderer's deferred pieces, `InlineProcessor::DefersOutput`); the document returned must
  /// then live until those are written, since they read it.
  ///
  /// With `laterText` allowed and `waits` given, when the pipeline streams (`MayStream`) and no
  /// top-level block handler is subscribed, the block phase itself goes in steps: the inlines of
  /// the top-level blocks closed by each step are parsed and handed to `done` before the next
  /// lines are read, and their lines go back to the arena. A block whose leaf named a definition
  /// not read yet goes to `waits` instead, and `waitingFinal`, when given, hears as soon as all
  /// those handed over so far are final.
  static std::unique_ptr<Syntax::MarkdownDocument> ParseBorrowedInStages(
      std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline,
      const BlocksDone& done, MarkdownParserContext* context = nullptr,
      LaterText laterText = LaterText::Refused, const BlockWaits* waits = nullptr,
      const WaitingFinal* waitingFinal = nullptr);
  static std::unique_ptr<Syntax::MarkdownDocument> ParseBorrowedInStages(
      CheckedText text, const std::shared_ptr<MarkdownPipeline>& pipeline, const BlocksDone& done,
      MarkdownParserContext* context = nullptr, LaterText laterText = LaterText::Refused,
      const BlockWaits* waits = nullptr, const WaitingFinal* waitingFinal = nullptr);
};

}  // namespace Zarodor::Parsers
