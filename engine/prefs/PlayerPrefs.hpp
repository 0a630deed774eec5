/*
 * Declares typed access to saved values by key, with no store object to pass around.
 */
#pragma once

#include <string>
#include <string_view>

namespace tw::PlayerPrefs {

// The current world's persisted store.
[[nodiscard]] int GetInt(std::string_view key, int def = 0);
// `def` comes back for a missing key and also for one of another type: after SetInt("a", 1),
// GetFloat("a") gives 0.
[[nodiscard]] float GetFloat(std::string_view key, float def = 0.0f);
[[nodiscard]] std::string GetString(std::string_view key, std::string_view def = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
[[nodiscard]] bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);

}  // namespace tw::PlayerPrefs
