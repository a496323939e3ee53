/*
 * Turns the trivia of a parsed text into plain strings that a test can compare. ListTrivia drives
 * it: it hooks a TriviaLister to the block parsers, runs the parse, then walks the finished tree.
 * The lister works in two steps that share one map keyed by block address: SnapshotLines fills it
 * during the parse, and List reads it afterwards, so the document must still be alive at that
 * point. The free functions supply the quoting and the block names used in the entries.
 */
#pragma once

// Parses a text with trivia tracking and lists every trivia slice the block phase recorded, one
// entry per field, in tree order:
//
//   quote[0].LinesBefore[0]="  \n"     a pending line handed to the block
//   quote[0].Line[1]=" " "> " "" "\n"  a quote line: before the marker, the marker as written
//                                      (">", "> " or nothing), the whitespace-only rest, its ending
//   quote[0]/p[0].Lines[0]="a\n"       a line stored in a leaf
//   ul[0]/li[0].SourceBullet="1"       any other slice field, by its name (empty ones left out)
//
// A block's path is its kind and index in its parent, from the top; text is shown with \t, \r
// and \n escaped.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeType.h"
#include "engine/syntax/QuoteBlock.h"

namespace ZarodorTests {

// Quotes the text and appends its line ending inside the same quotes, so two spaces ended by a
// line feed come out as "  \n". Only tab, carriage return and line feed are rewritten; other
// characters, quotes and backslashes included, pass through unchanged.
inline std::string EscapeTrivia(std::string_view text, Zarodor::Helpers::NewLine newLine) {
  std::string escaped = "\"";
  auto append = [&escaped](std::string_view part) {
    for (char c : part) {
      if (c == '\n') {
        escaped += "\\n";
      } else if (c == '\r') {
        escaped += "\\r";
      } else if (c == '\t') {
        escaped += "\\t";
      } else {
        escaped += c;
      }
    }
  };
  append(text);
  // The ending goes through the same escaping as the text, which makes "\r\n" and "\n"
  // distinguishable in an entry.
  append(Zarodor::Helpers::NewLineExtensions::AsString(newLine));
  return escaped + "\"";
}

// By default the slice's own line ending is dropped; callers ask for it where the slice stands for
// a whole line.
inline std::string TriviaText(const Zarodor::Helpers::StringSlice& slice,
                              bool withNewLine = false) {
  return EscapeTrivia(slice.AsSpan(),
                      withNewLine ? slice.NewLine : Zarodor::Helpers::NewLine::None);
}

inline std::string TriviaKind(const Zarodor::Syntax::Block& block) {
  using Zarodor::Syntax::NodeType;
  switch (block.GetNodeType()) {
    case NodeType::QuoteBlock:
      return "quote";
    case NodeType::ListBlock:
      return "list";
    case NodeType::ListItemBlock:
      return "li";
    case NodeType::ParagraphBlock:
      return "p";
    case NodeType::HeadingBlock:
      return "h";
    case NodeType::HtmlBlock:
      return "html";
    case NodeType::FencedCodeBlock:
      return "fence";
    case NodeType::CodeBlock:
      return "code";
    case NodeType::ThematicBreakBlock:
      return "hr";
    case NodeType::LinkReferenceDefinition:
      return "def";
    case NodeType::LinkReferenceDefinitionGroup:
      return "defs";
    // Kinds without a name of their own share "block"; their index still tells siblings apart.
    default:
      return "block";
  }
}

class TriviaLister {
 public:
  std::vector<std::string> Entries;
  /// The lines of each leaf as they were when the block phase closed it (the inline phase
  /// consumes them later).
  std::map<const Zarodor::Syntax::Block*, std::vector<std::string>> LeafLines;

  // Copies the lines into strings, so later changes to the leaf don't reach the snapshot. Closing
  // the same block again replaces its earlier lines instead of adding to them. Containers are
  // skipped, which also makes the cast to LeafBlock valid.
  void SnapshotLines(const Zarodor::Syntax::Block& block) {
    if (!block.IsLeafBlock()) return;
    auto& lines = LeafLines[&block];
    lines.clear();
    for (const Zarodor::Helpers::StringLine& line :
         static_cast<const Zarodor::Syntax::LeafBlock&>(block).Lines) {
      lines.push_back(TriviaText(line.Slice, /*withNewLine=*/true));
    }
  }

  // Visits the block before its children and its trailing trivia after them, so entries follow the
  // tree. The root is called with an empty path, so its own entries start with a dot, as in
  // ".LinesAfter[0]".
  void List(const Zarodor::Syntax::Block& block, const std::string& path) {
    const auto* trivia = block.TryGetBlockTrivia();
    if (trivia != nullptr) Lines(path + ".LinesBefore", trivia->LinesBefore.get());
    Slice(path + ".TriviaBefore", block.TriviaBefore());
    Derived(block, path);
    // The lookup is by address and doesn't insert: a block without a snapshot simply adds no line
    // entries.
    if (auto lines = LeafLines.find(&block); lines != LeafLines.end()) {
      for (std::size_t k = 0; k < lines->second.size(); ++k) {
        Entries.push_back(path + ".Lines[" + std::to_string(k) + "]=" + lines->second[k]);
      }
    }
    if (block.IsContainerBlock()) {
      const auto& container = static_cast<const Zarodor::Syntax::ContainerBlock&>(block);
      // One counter serves all kinds of children: a quote followed by a paragraph gives "quote[0]"
      // and "p[1]", not "p[0]".
      int k = 0;
      for (const Zarodor::Syntax::Block* child : container.Children()) {
        const std::string name = TriviaKind(*child) + "[" + std::to_string(k++) + "]";
        List(*child, path.empty() ? name : path + "/" + name);
      }
    }
    Slice(path + ".TriviaAfter", block.TriviaAfter());
    if (trivia != nullptr) Lines(path + ".LinesAfter", trivia->LinesAfter.get());
  }

 private:
  void Slice(const std::string& name, const Zarodor::Helpers::StringSlice& slice) {
    if (!slice.IsEmpty()) Entries.push_back(name + "=" + TriviaText(slice));
  }

  // Unlike Slice, this keeps empty slices, because a blank line still carries its ending: it shows
  // as "\n". A null list adds nothing.
  void Lines(const std::string& name, const std::vector<Zarodor::Helpers::StringSlice>* lines) {
    if (lines == nullptr) return;
    for (std::size_t k = 0; k < lines->size(); ++k) {
      Entries.push_back(name + "[" + std::to_string(k) +
                        "]=" + TriviaText((*lines)[k], /*withNewLine=*/true));
    }
  }

  // Adds the fields particular to one kind of block. It runs before the stored lines are listed,
  // so a fence's TriviaBeforeClosingFence precedes its Lines entries.
  void Derived(const Zarodor::Syntax::Block& block, const std::string& path) {
    using namespace Zarodor::Syntax;
    if (const auto* lines = block.TryGetDerivedTrivia<std::vector<QuoteBlockLine>>()) {
      for (std::size_t k = 0; k < lines->size(); ++k) {
        const QuoteBlockLine& line = (*lines)[k];
        // The space flag counts only when there is a quote character. All four parts are written
        // even when empty, so position identifies them: one space, a bare marker and a line feed
        // give " " ">" "" "\n".
        const std::string marker =
            line.HasQuoteChar ? (line.HasSpaceAfterQuoteChar ? "> " : ">") : "";
        Entries.push_back(path + ".Line[" + std::to_string(k) +
                          "]=" + TriviaText(line.TriviaBefore) + " \"" + marker + "\" " +
                          TriviaText(line.TriviaAfter) + " " + EscapeTrivia("", line.NewLine));
      }
    }
    if (block.GetNodeType() == NodeType::ListItemBlock) {
      Slice(path + ".SourceBullet", static_cast<const ListItemBlock&>(block).SourceBullet());
    }
    if (block.GetNodeType() == NodeType::HeadingBlock) {
      Slice(path + ".TriviaAfterAtxHeaderChar",
            static_cast<const HeadingBlock&>(block).TriviaAfterAtxHeaderChar());
    }
    // The cast also accepts classes derived from CodeBlock, which a node type comparison would
    // miss.
    if (const auto* code = dynamic_cast<const CodeBlock*>(&block)) {
      for (std::size_t k = 0; k < code->CodeBlockLines.size(); ++k) {
        // The index is the line's number, not a count of entries: if only the second line has
        // trivia, the single entry is CodeBlockLines[1].
        Slice(path + ".CodeBlockLines[" + std::to_string(k) + "].TriviaBefore",
              code->CodeBlockLines[k].TriviaBefore);
      }
    }
    if (const auto* fenced = dynamic_cast<const FencedCodeBlock*>(&block)) {
      Slice(path + ".TriviaAfterFencedChar", fenced->TriviaAfterFencedChar());
      Slice(path + ".UnescapedInfo", fenced->UnescapedInfo());
      Slice(path + ".TriviaAfterInfo", fenced->TriviaAfterInfo());
      Slice(path + ".UnescapedArguments", fenced->UnescapedArguments());
      Slice(path + ".TriviaAfterArguments", fenced->TriviaAfterArguments());
      Slice(path + ".TriviaBeforeClosingFence", fenced->TriviaBeforeClosingFence());
    }
    if (const auto* definition =
            block.TryGetDerivedTrivia<LinkReferenceDefinition::TriviaProperties>()) {
      Slice(path + ".LabelWithTrivia", definition->LabelWithTrivia);
      Slice(path + ".TriviaBeforeUrl", definition->TriviaBeforeUrl);
      Slice(path + ".UnescapedUrl", definition->UnescapedUrl);
      Slice(path + ".TriviaBeforeTitle", definition->TriviaBeforeTitle);
      Slice(path + ".UnescapedTitle", definition->UnescapedTitle);
    }
  }
};

/// Every trivia slice recorded for `markdown` by the default pipeline with trivia tracking on.
inline std::vector<std::string> ListTrivia(std::string_view markdown) {
  TriviaLister lister;
  Zarodor::MarkdownPipelineBuilder builder;
  builder.TrackTrivia = true;
  // The handlers must be in place before the parse starts. They hold the lister by reference, so
  // it has to outlive the parse.
  for (auto& parser : builder.BlockParsers) {
    parser->Closed.Subscribe(
        [&lister](Zarodor::Parsers::BlockProcessor&, Zarodor::Syntax::Block& block) {
          lister.SnapshotLines(block);
        });
  }
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, builder.Build());
  lister.List(*document, "");
  // The entries own their characters, so the result stays valid after the document is gone.
  return lister.Entries;
}

}  // namespace ZarodorTests
