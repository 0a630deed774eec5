/*
 * Fills pool records and sounds from JSON objects, handing each member to the codec of its own
 * type. Both load functions refuse a non-object first, then pass every key to loadRecordField,
 * which puts the key in front of any error raised below it.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/PrefabData.hpp"

namespace tw {

// Reads a record's fields by name from a JSON object; missing fields keep their defaults.
template <class Record, class M>
void loadRecordField(Record& r, M Record::*member, const char* key, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.contains(key)) return;
  try {
    FieldCodec<M>::load(r.*member, j[key], ctx);
  } catch (const FieldError& e) {
    // The key goes in front at each level, so an expected text of "a number" under initialPoolSize
    // becomes "initialPoolSize": a number.
    throw FieldError{std::string("\"") + key + "\": " + e.expected};
  }
}

// {"prefabType": 5, "prefab": {"template": "templates/bullet"}, "initialPoolSize": 10, "autoScale": true}
template <>
struct FieldCodec<PrefabData> {
  static void load(PrefabData& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError{"a pool record {\"prefabType\", \"prefab\", ...}, not " + jsonKind(j)};
    loadRecordField(v, &PrefabData::prefabType, "prefabType", j, ctx);
    loadRecordField(v, &PrefabData::prefab, "prefab", j, ctx);
    loadRecordField(v, &PrefabData::initialPoolSize, "initialPoolSize", j, ctx);
    loadRecordField(v, &PrefabData::autoScale, "autoScale", j, ctx);
  }
  // Of the four fields only prefab refers to an object; the kind, size and flag are plain values
  // that stay as copied.
  static void remap(PrefabData& v, const CopyContext& ctx) { FieldCodec<Ref<GameObject>>::remap(v.prefab, ctx); }
};

// {"name": "laser", "clip": "sounds/laser"}
template <>
struct FieldCodec<AudioManager::Sound> {
  static void load(AudioManager::Sound& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError{"a sound {\"name\", \"clip\"}, not " + jsonKind(j)};
    loadRecordField(v, &AudioManager::Sound::name, "name", j, ctx);
    loadRecordField(v, &AudioManager::Sound::clip, "clip", j, ctx);
  }
  static void remap(AudioManager::Sound&, const CopyContext&) {}
};

}  // namespace tw
