#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {

/// Remembers the results of a string transformation for short keys, so that a value derived from
/// a small set of keys (the CSS class of a code block's info string, of an alert kind) is
/// computed once per distinct key.
///
/// A key is cacheable when it is 1 to `MaxKeyLength` bytes long and starts with an ASCII byte.
/// Keys are grouped by first byte; each group holds the first `EntriesPerGroup` distinct keys
/// added to it and never evicts, so memory stays bounded. Safe for concurrent use: lookups take
/// no lock, an addition locks only its group, and a group's entry array is installed once by
/// compare-and-swap.
class TransformedStringCache {
 public:
  using Transformation = std::function<std::string(std::string_view)>;

  static constexpr std::size_t MaxKeyLength = 20;
  static constexpr int GroupCount = 128;
  static constexpr int EntriesPerGroup = 8;

  /// An empty transformation throws ArgumentNullException "transformation".
  explicit TransformedStringCache(Transformation transformation);
  ~TransformedStringCache();

  TransformedStringCache(const TransformedStringCache&) = delete;
  TransformedStringCache& operator=(const TransformedStringCache&) = delete;

  /// The transformation of `key`, from the cache when it holds the key. An exception of the
  /// transformation passes to the caller, and nothing is cached for that key.
  std::string Get(std::string_view key) const;

  /// As `Get`, without copying a cached value: the view is of the cache's own entry (which lives
  /// as long as the cache and never changes) or, for a value not kept, of `storage`.
  std::string_view Get(std::string_view key, std::string& storage) const;

  /// The keys whose first byte is the same.
  class EntryGroup {
   public:
    EntryGroup() = default;
    ~EntryGroup();
    EntryGroup(const EntryGroup&) = delete;
    EntryGroup& operator=(const EntryGroup&) = delete;

    /// The cached value of `key`, or null.
    const std::string* TryGet(std::string_view key) const noexcept;
    /// Stores (key, value) in the first free entry unless the key is present or the group is
    /// full.
    void TryAdd(std::string_view key, const std::string& value);

   private:
    struct Entry {
      // Key and Value are written before HasKey is published (release); readers test HasKey
      // (acquire) first, so a reader that sees a key also sees its value.
      std::atomic<bool> HasKey{false};
      std::string Key;
      std::string Value;
    };
    struct Entries {
      std::mutex Lock;
      Entry Items[EntriesPerGroup];
    };

    std::atomic<Entries*> entries_{nullptr};  // owned; installed once
  };

  static bool IsCacheable(std::string_view key) noexcept {
    return !key.empty() && key.size() <= MaxKeyLength && static_cast<unsigned char>(key[0]) < 128;
  }

 private:
  std::unique_ptr<EntryGroup[]> groups_;
  Transformation transformation_;
};

}  // namespace Zarodor::Helpers
