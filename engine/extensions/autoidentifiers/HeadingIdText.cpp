#include "engine/extensions/autoidentifiers/HeadingIdText.h"

#include <array>
#include <atomic>
#include <mutex>

#include "engine/helpers/ThrowHelper.h"
#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::AutoIdentifiers {

namespace {

struct Entry {
  bool (*Test)(const Syntax::MarkdownObject& node) noexcept = nullptr;
  HeadingIdText::Writer Write = nullptr;
};

// Entries are written once, under the lock, before the count that publishes them grows, so
// readers take no lock.
constexpr std::size_t Capacity = 64;
std::array<Entry, Capacity> entries;
std::atomic<std::size_t> entryCount{0};
std::mutex addLock;

}  // namespace

void HeadingIdText::Add(TypeTest test, Writer writer) {
  if (writer == nullptr) Helpers::ThrowHelper::ArgumentNullException("writer");
  std::lock_guard<std::mutex> guard(addLock);
  const std::size_t count = entryCount.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].Test == test) return;
  }
  if (count == Capacity) {
    Helpers::ThrowHelper::InvalidOperationException("Too many heading id text writers");
  }
  entries[count] = Entry{test, writer};
  entryCount.store(count + 1, std::memory_order_release);
}

HeadingIdText::Writer HeadingIdText::Find(const Syntax::MarkdownObject& node) noexcept {
  const std::size_t count = entryCount.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].Test(node)) return entries[i].Write;
  }
  return nullptr;
}

bool HeadingIdText::Renderer::Accept(Renderers::RendererBase& /*renderer*/,
                                     const Syntax::MarkdownObject& node) const {
  return node.IsInline() && Find(node) != nullptr;
}

void HeadingIdText::Renderer::Write(Renderers::RendererBase& renderer,
                                    Syntax::MarkdownObject& node) {
  if (Writer writer = Find(node)) {
    writer(static_cast<Renderers::HtmlRenderer&>(renderer),
           static_cast<Syntax::Inlines::Inline&>(node));
  }
}

}  // namespace Zarodor::Extensions::AutoIdentifiers
