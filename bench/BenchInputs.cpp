/*
 * Builds the Markdown texts that benchmarks convert and reads files for them. The two shared texts
 * are function-local statics, made on the first call and returned by reference afterwards, while
 * the other functions build a new string per call. The generated text comes from one seeded number
 * stream that picks blocks, then their lengths, inline constructs and words, so the order of the
 * draws is part of the result.
 */
#include "bench/BenchInputs.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ZarodorBench {

namespace {

// A small fixed-seed generator, so the document is the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next() {
    // Unsigned overflow wraps modulo 2^64, which the generator relies on. The shift drops the
    // weaker low bits and leaves 31.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // n must not be zero, since it is the divisor.
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

// The length of this list is the range of each word draw, so adding or removing a word changes the
// whole generated text. The non-ASCII entries bring multi-byte UTF-8 into it.
constexpr std::string_view kWords[] = {
    "lorem",   "ipsum",   "dolor",   "sit",     "amet",    "consectetur", "adipiscing",
    "elit",    "sed",     "do",      "eiusmod", "tempor",  "incididunt",  "labore",
    "et",      "magna",   "aliqua",  "enim",    "minim",   "veniam",      "quis",
    "nostrud", "ullamco", "laboris", "nisi",    "aliquip", "commodo",     "consequat",
    "Zürich",  "naïve",   "café",    "東京",    "déjà",    "vu",          "x"};

// Appends to a string owned by the caller, which must outlive the generator. An added, removed or
// reordered draw shifts everything generated after it and makes earlier measurements incomparable.
class Generator {
 public:
  explicit Generator(std::string& out) : out_(out), random_(0x5eed1234abcdull) {}

  void Word() { out_.append(kWords[random_.Below(std::size(kWords))]); }

  // One line of running text with a mix of inline constructs.
  void InlineText(int words) {
    for (int i = 0; i < words; ++i) {
      if (i > 0) out_.push_back(' ');
      // Ten of the 24 outcomes give a construct; the other 14 give a plain word.
      switch (random_.Below(24)) {
        case 0:
          out_.append("*"), Word(), out_.append("*");
          break;
        case 1:
          out_.append("**"), Word(), out_.push_back(' '), Word(), out_.append("**");
          break;
        case 2:
          out_.append("`"), Word(), out_.append("()`");
          break;
        case 3:
          out_.append("["), Word(), out_.append("](https://example.com/"), Word(),
              out_.append(" \"title\")");
          break;
        case 4:
          out_.append("<https://example.org/a?b=c&d=e>");
          break;
        case 5:
          out_.append("&amp; &copy; &#35;");
          break;
        case 6:
          out_.append("_"), Word(), out_.append("_");
          break;
        case 7:
          // Uses the same 20 labels as the definitions written by Block, so a reference can find
          // its target anywhere in the document.
          out_.append("[ref "), out_.append(std::to_string(random_.Below(20))), out_.append("]");
          break;
        case 8:
          out_.append("a < b > c \\*");
          break;
        case 9:
          out_.append("<span class=\"k\">"), Word(), out_.append("</span>");
          break;
        default:
          Word();
      }
    }
  }

  void Paragraph() {
    const int lines = 1 + static_cast<int>(random_.Below(5));
    for (int i = 0; i < lines; ++i) {
      InlineText(6 + static_cast<int>(random_.Below(10)));
      // Two spaces before the newline, on about one line in eight, mark a hard line break.
      out_.append(random_.Below(8) == 0 ? "  \n" : "\n");
    }
    out_.push_back('\n');
  }

  void List(bool ordered, int depth) {
    const int items = 2 + static_cast<int>(random_.Below(5));
    const bool loose = random_.Below(3) == 0;
    const std::string indent(static_cast<std::size_t>(depth) * (ordered ? 3 : 2), ' ');
    for (int i = 0; i < items; ++i) {
      out_.append(indent);
      out_.append(ordered ? std::to_string(i + 1) + ". " : "- ");
      InlineText(4 + static_cast<int>(random_.Below(8)));
      out_.push_back('\n');
      // Nested lists switch between bullets and numbers; the depth test ends the recursion at
      // three levels.
      if (depth < 2 && random_.Below(5) == 0) List(!ordered, depth + 1);
      if (loose) out_.push_back('\n');
    }
    out_.push_back('\n');
  }

  void Block() {
    // Outcomes 10 to 15 fall to the default, so about six blocks in 16 are paragraphs.
    switch (random_.Below(16)) {
      case 0:
        out_.append(std::string(1 + random_.Below(3), '#')), out_.push_back(' '), InlineText(4),
            out_.append("\n\n");
        break;
      case 1:
        List(false, 0);
        break;
      case 2:
        List(true, 0);
        break;
      case 3:
        out_.append("> "), InlineText(10), out_.append("\n> "), InlineText(8), out_.append("\n\n");
        break;
      case 4:
        out_.append("```cpp\nint main() {\n  return a < b && c > d;\n}\n```\n\n");
        break;
      case 5:
        out_.append("    indented code\n    more <code> & stuff\n\n");
        break;
      case 6:
        out_.append("* * *\n\n");
        break;
      case 7:
        out_.append("[ref "), out_.append(std::to_string(random_.Below(20))),
            out_.append("]: https://example.net/ref \"Ref\"\n\n");
        break;
      case 8:
        out_.append("<div class=\"note\">\n<p>raw html</p>\n</div>\n\n");
        break;
      case 9:
        InlineText(5), out_.append("\n---\n\n");
        break;
      default:
        Paragraph();
    }
  }

 private:
  std::string& out_;
  Random random_;
};

}  // namespace

const std::string& SpecText() {
  static const std::string text = ReadFile(PELVAR_BENCH_DATA_DIR "/commonmark-spec-0.31.2.txt");
  return text;
}

const std::string& GeneratedText() {
  static const std::string text = [] {
    std::string out;
    // The loop stops at the first block that reaches 8 MiB; the extra room takes that block's
    // overshoot without a reallocation.
    out.reserve(9u << 20);
    Generator generator(out);
    while (out.size() < (8u << 20)) generator.Block();
    return out;
  }();
  return text;
}

std::string NestedListText(int depth) {
  std::string out;
  // The exact final size: the indents add up to depth * (depth - 1) and each line has 4 more
  // bytes. Depth 3 gives 6 + 12 = 18 = 3 * 6.
  out.reserve(static_cast<std::size_t>(depth) * static_cast<std::size_t>(depth + 3));
  for (int level = 0; level < depth; ++level) {
    out.append(static_cast<std::size_t>(level) * 2, ' ');
    out.append("- a\n");
  }
  return out;
}

std::string RepeatWithNumberedNotes(const std::string& page, std::size_t size) {
  const std::string label = "[^note";
  std::string all;
  // Copies are added whole, so the result can exceed size; a size of zero gives an empty string.
  for (int copy = 0; all.size() < size; ++copy) {
    std::string numbered = page;
    for (std::size_t at = numbered.find(label); at != std::string::npos;
         at = numbered.find(label, at + 1)) {
      // The number goes between the label and what follows it: in copy 2, "[^note1]" becomes
      // "[^note21]". Searching on from at + 1 cannot find the same label again.
      numbered.insert(at + label.size(), std::to_string(copy));
    }
    all += numbered + "\n";
  }
  return all;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as they are in the file.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace ZarodorBench
