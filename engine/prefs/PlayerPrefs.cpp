/*
 * Gives game code free functions over the persisted store of the current world. Each call looks up
 * World::current() and its store anew, so the same key can give different values once another
 * world is current. Even a read may create the world's store, since PrefsModule::of adds one when
 * none exists.
 */
#include "engine/prefs/PlayerPrefs.hpp"

#include "engine/core/World.hpp"
#include "engine/prefs/PrefsModule.hpp"

namespace tw::PlayerPrefs {

int GetInt(std::string_view key, int def) { return PrefsModule::of(World::current()).getInt(key, def); }
float GetFloat(std::string_view key, float def) { return PrefsModule::of(World::current()).getFloat(key, def); }
std::string GetString(std::string_view key, std::string_view def) {
  return PrefsModule::of(World::current()).getString(key, def);
}
void SetInt(std::string_view key, int value) { PrefsModule::of(World::current()).setInt(key, value); }
void SetFloat(std::string_view key, float value) { PrefsModule::of(World::current()).setFloat(key, value); }
void SetString(std::string_view key, std::string_view value) {
  PrefsModule::of(World::current()).setString(key, value);
}
bool HasKey(std::string_view key) { return PrefsModule::of(World::current()).hasKey(key); }
void DeleteKey(std::string_view key) { PrefsModule::of(World::current()).remove(key); }

}  // namespace tw::PlayerPrefs
