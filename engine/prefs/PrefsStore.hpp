// Platform interface: the persisted store. A platform provides a PrefsStore: int, float and string
// values under case-sensitive keys, each put kept when the call returns, and refresh() picking up
// what other processes wrote. Here SqlitePrefsStore, DIR/prefs.sqlite.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The persisted key-value store: integer, float and string values under case-sensitive keys.
// A typed read of a key stored with another type returns the default, as the engine's does.
class PrefsStore {
 public:
  enum class Type { Int, Float, String };
  struct Entry {
    std::string key;
    Type type = Type::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  virtual ~PrefsStore() = default;

  [[nodiscard]] virtual std::optional<Entry> get(std::string_view key) const = 0;
  // On disk (where the store has a disk) when the call returns.
  virtual void put(const Entry& e) = 0;
  virtual bool remove(std::string_view key) = 0;
  // Every entry, ordered by key.
  [[nodiscard]] virtual std::vector<Entry> entries() const = 0;
  // Picks up what other processes wrote since the last call. Reads between calls may serve what
  // was seen then (plus this process's own writes); a world calls it at the start of a frame, a
  // few times a second.
  virtual void refresh() {}

  [[nodiscard]] int getInt(std::string_view key, int def = 0) const;
  [[nodiscard]] float getFloat(std::string_view key, float def = 0.0f) const;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const;
  void setInt(std::string_view key, int v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  [[nodiscard]] bool hasKey(std::string_view key) const { return get(key).has_value(); }
};

// A store that lives only as long as the process: the default before a data directory is opened.
class MemoryPrefsStore final : public PrefsStore {
 public:
  [[nodiscard]] std::optional<Entry> get(std::string_view key) const override;
  void put(const Entry& e) override;
  bool remove(std::string_view key) override;
  [[nodiscard]] std::vector<Entry> entries() const override;

 private:
  std::vector<Entry> entries_;  // sorted by key
};

}  // namespace tw
