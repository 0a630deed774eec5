/*
 * Builds the typed reads and writes on the virtual get and put, and implements the in-memory
 * store. A typed write fills one Entry and hands it to put; a typed read returns the value only if
 * the stored type matches. The in-memory store searches a vector by bisection, which works only
 * while put keeps it sorted by key.
 */
#include "engine/prefs/PrefsStore.hpp"

#include <algorithm>

namespace tw {

int PrefsStore::getInt(std::string_view key, int def) const {
  auto e = get(key);
  return e && e->type == Type::Int ? e->intValue : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
  auto e = get(key);
  return e && e->type == Type::Float ? e->floatValue : def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
  auto e = get(key);
  return e && e->type == Type::String ? e->stringValue : std::string(def);
}

// Replaces the whole entry, type included, so an earlier string under this key is gone afterwards.
void PrefsStore::setInt(std::string_view key, int v) {
  Entry e;
  e.key = key;
  e.type = Type::Int;
  e.intValue = v;
  put(e);
}

void PrefsStore::setFloat(std::string_view key, float v) {
  Entry e;
  e.key = key;
  e.type = Type::Float;
  e.floatValue = v;
  put(e);
}

void PrefsStore::setString(std::string_view key, std::string_view v) {
  Entry e;
  e.key = key;
  e.type = Type::String;
  e.stringValue = v;
  put(e);
}

std::optional<PrefsStore::Entry> MemoryPrefsStore::get(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, std::string_view k) { return e.key < k; });
  // lower_bound stops at the first key not less than the one sought: looking for "b" among "a" and
  // "c" lands on "c", hence the equality check.
  if (it == entries_.end() || it->key != key) return std::nullopt;
  return *it;
}

void MemoryPrefsStore::put(const Entry& e) {
  // The same position serves both cases: an equal key is overwritten, so keys stay unique, and a
  // new one is inserted there, which keeps the order.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), e.key,
                             [](const Entry& x, const std::string& k) { return x.key < k; });
  if (it != entries_.end() && it->key == e.key)
    *it = e;
  else
    entries_.insert(it, e);
}

bool MemoryPrefsStore::remove(std::string_view key) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, std::string_view k) { return e.key < k; });
  if (it == entries_.end() || it->key != key) return false;
  entries_.erase(it);
  return true;
}

std::vector<PrefsStore::Entry> MemoryPrefsStore::entries() const { return entries_; }

}  // namespace tw
