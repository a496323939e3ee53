// md2html: reads Markdown on standard input and writes the HTML fragment of the engine's default
// pipeline on standard output. A small tool for checking the engine by hand; not installed.

#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/Markdown.h"

int main() {
  std::ios::sync_with_stdio(false);
  const std::string markdown((std::istreambuf_iterator<char>(std::cin)),
                             std::istreambuf_iterator<char>());
  try {
    const std::string html = Zarodor::Markdown::ToHtml(markdown);
    std::fwrite(html.data(), 1, html.size(), stdout);
  } catch (const std::exception& error) {
    std::cerr << "md2html: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
