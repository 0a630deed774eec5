/*
 * Reads enums, colours, layer masks, curves and gradients from JSON for the codecs declared in the
 * header. A refused value throws FieldError with only the expected form; the caller knows the
 * file, object and field and adds them. Enums arrive as a list of names and 64-bit values, so one
 * reader serves every enum type. The types made of several numbers share readFloats for their
 * arrays.
 */
#include "engine/content/FieldCodec.hpp"

#include <cmath>
#include <cstdint>
#include <string>

namespace tw {

// The words carry their article because callers put them after "not " in a message.
std::string jsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// Both counts are inclusive, and the size of the result tells the caller whether optional trailing
// numbers were given.
std::vector<float> readFloats(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount, const char* what) {
  if (!j.is_array()) throw FieldError{std::string(what) + ", not " + jsonKind(j)};
  // An array of the wrong length says how many it held: "not an array" alone reads as a wrong type.
  if (j.size() < minCount || j.size() > maxCount)
    throw FieldError{std::string(what) + ", not an array of " + std::to_string(j.size())};
  std::vector<float> out;
  for (const auto& e : j) {
    if (!e.is_number()) throw FieldError{std::string(what) + " of numbers"};
    float f = 0;
    // Also refuses numbers too large for a float, such as 1e39.
    if (!finiteNumber(e, f)) throw FieldError{std::string(what) + " of finite numbers"};
    out.push_back(f);
  }
  return out;
}

namespace {

std::string enumExpected(const nlohmann::json& j, const EnumChoices& c) {
  std::string names;
  for (const auto& [name, value] : c.names) names += (names.empty() ? "" : ", ") + name;
  std::string given = j.is_string()           ? "'" + j.get<std::string>() + "'"
                      : j.is_number_integer() ? std::to_string(j.get<std::int64_t>())
                                              : jsonKind(j);
  if (c.flags) return "names from " + names + " (one, an array of them, or the number of their bits), not " + given;
  return "one of " + names + " (or its number), not " + given;
}

// One name or number of a value (a bit set combines several of these).
std::int64_t enumValue(const nlohmann::json& j, const EnumChoices& c) {
  if (j.is_string()) {
    // Names match exactly, case included; an unknown one falls through to the throw at the end.
    const std::string s = j.get<std::string>();
    for (const auto& [name, value] : c.names)
      if (name == s) return value;
  } else if (j.is_number_integer()) {
    // Unsigned numbers past the signed range read as negative here and are refused below.
    const std::int64_t n = j.get<std::int64_t>();
    if (c.flags) {
      std::int64_t bits = 0;
      for (const auto& [name, value] : c.names) bits |= value;
      // The number may use only bits that some name has. With values 1, 2 and 8 the mask is 11, so
      // 3 passes and 4 is refused; 0 passes as the empty set.
      if (n >= 0 && (n & ~bits) == 0) return n;
    } else {
      for (const auto& [name, value] : c.names)
        if (value == n) return n;
    }
  }
  throw FieldError{enumExpected(j, c)};
}

}  // namespace

std::int64_t readEnum(const nlohmann::json& j, const EnumChoices& c) {
  // An empty array gives 0, and repeated names change nothing because the values are ORed. An
  // array inside the array is refused by enumValue, as is an array for an enum that is not a bit
  // set.
  if (c.flags && j.is_array()) {
    std::int64_t v = 0;
    for (const auto& e : j) v |= enumValue(e, c);
    return v;
  }
  return enumValue(j, c);
}

namespace {
// Needs two hex digits at `at`, which the caller checks first: std::stoi would throw its own
// exception type, not FieldError. "80" gives 128 / 255, about 0.502.
float hexByte(const std::string& s, std::size_t at) {
  return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::load(Color& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The length is tested before s[0] is read, and the search starts at 1 so that a second '#' is
    // refused.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw FieldError{"a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1"};
    // "#FF800040" gives about (1, 0.502, 0, 0.251); without the last pair alpha is 1.
    v = {hexByte(s, 1), hexByte(s, 3), hexByte(s, 5), s.size() == 9 ? hexByte(s, 7) : 1.0f};
    return;
  }
  auto f = readFloats(j, 3, 4, "a colour [r, g, b] or [r, g, b, a] with channels 0..1");
  v = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

void FieldCodec<LayerMask>::load(LayerMask& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_number_integer()) {
    // The number is the bit pattern itself, cut to its low 32 bits, so -1 selects all layers.
    v.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
    return;
  }
  if (!j.is_array()) throw FieldError{"a layer mask: a whole number, or an array of layer numbers 0..31"};
  // Cleared so that layers from the field's default do not survive the OR below; an empty array
  // selects none.
  v.value = 0;
  for (const auto& e : j) {
    // Checked before the shift, which is undefined for negative counts or counts of 32 and more.
    if (!e.is_number_integer() || e.get<std::int64_t>() < 0 || e.get<std::int64_t>() > 31)
      throw FieldError{"a layer mask: an array of layer numbers 0..31"};
    // [0, 3] gives 1 | 8 = 9. The unsigned 1 leaves room for layer 31.
    v.value |= 1u << e.get<int>();
  }
}

void FieldCodec<AnimationCurve>::load(AnimationCurve& v, const nlohmann::json& j, LoadContext&) {
  // [[time, value], ...] or [[time, value, inTangent, outTangent], ...]; two-number keys get
  // straight-line tangents.
  const char* what = "an animation curve: an array of keys [time, value] or [time, value, inTangent, outTangent]";
  if (!j.is_array() || j.empty()) throw FieldError{what};
  std::vector<Keyframe> keys;
  for (const auto& k : j) {
    auto f = readFloats(k, 2, 4, what);
    // Three numbers pass the 2 to 4 range above but would give one tangent without the other.
    if (f.size() == 3) throw FieldError{what};
    Keyframe key{f[0], f[1], 0, 0};
    if (f.size() == 4) {
      key.inTangent = f[2];
      key.outTangent = f[3];
    }
    keys.push_back(key);
  }
  // The form of the first key decides for the whole curve.
  const bool linear = !j.empty() && j[0].size() == 2;
  if (linear) {
    // Writing i + 1 < size keeps a single key out of the loop. The first key's inTangent and the
    // last key's outTangent are not touched here.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      const float dt = keys[i + 1].time - keys[i].time;
      // Keys [0, 0] and [2, 1] give a slope of 0.5; two keys at the same time get 0 instead of a
      // division by zero.
      const float slope = dt != 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
      keys[i].outTangent = slope;
      keys[i + 1].inTangent = slope;
    }
  }
  // Assigned only once the keys have been read, so a refused curve leaves the field as it was.
  v = AnimationCurve(std::move(keys));
}

void FieldCodec<Gradient>::load(Gradient& v, const nlohmann::json& j, LoadContext&) {
  const char* what = "a gradient {\"colors\": [[time, r, g, b], ...], \"alphas\": [[time, alpha], ...]}";
  if (!j.is_object() || !j.contains("colors")) throw FieldError{what};
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (const auto& k : j["colors"]) {
    auto f = readFloats(k, 4, 4, what);
    // The file puts time first, the key struct puts it last. Alpha is fixed at 1 here because
    // transparency has its own keys.
    colors.push_back({Color(f[1], f[2], f[3], 1.0f), f[0]});
  }
  if (j.contains("alphas"))
    for (const auto& k : j["alphas"]) {
      auto f = readFloats(k, 2, 2, what);
      alphas.push_back({f[1], f[0]});
    }
  v.SetKeys(std::move(colors), std::move(alphas));
  // Other values of "mode" raise no error and do not change the mode here.
  if (j.contains("mode") && j["mode"] == "fixed") v.mode = Gradient::Mode::Fixed;
}

}  // namespace tw
