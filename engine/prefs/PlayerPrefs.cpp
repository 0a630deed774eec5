#include "engine/prefs/PlayerPrefs.hpp"

#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace tw::PlayerPrefs {

int GetInt(std::string_view key, int def) { return World::current().prefs().getInt(key, def); }
float GetFloat(std::string_view key, float def) { return World::current().prefs().getFloat(key, def); }
std::string GetString(std::string_view key, std::string_view def) {
  return World::current().prefs().getString(key, def);
}
void SetInt(std::string_view key, int value) { World::current().prefs().setInt(key, value); }
void SetFloat(std::string_view key, float value) { World::current().prefs().setFloat(key, value); }
void SetString(std::string_view key, std::string_view value) { World::current().prefs().setString(key, value); }
bool HasKey(std::string_view key) { return World::current().prefs().hasKey(key); }
void DeleteKey(std::string_view key) { World::current().prefs().remove(key); }

}  // namespace tw::PlayerPrefs
