#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Helpers {
struct StringSlice;
}  // namespace Zarodor::Helpers

namespace Zarodor::Extensions::Figures {

class FigureCaption;

/// Opens a figure at a run of three or more '^' and closes it at a later run at least as long;
/// text after either fence becomes a caption.
class FigureBlockParser : public Parsers::BlockParser {
 public:
  FigureBlockParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

 private:
  // A closed caption holding `text` (what follows a fence, white space skipped) as its one line.
  FigureCaption* CreateCaption(Parsers::BlockProcessor& processor, const Helpers::StringSlice& text,
                               int column);
};

}  // namespace Zarodor::Extensions::Figures
