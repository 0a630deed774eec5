/*
 * Turns the ad settings file into an AdsConfig and picks the outcome of each simulated load.
 * loadFromDataDir reads the text under a size cap and hands it to parse, which checks the keys and
 * values and throws on the first thing wrong. Loading catches that, logs one warning and falls
 * back to the defaults, so a bad file does not stop start-up. After that, outcome maps a running
 * load count onto a list.
 */
#include "platform/ads/AdsConfig.hpp"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.hpp"

namespace tw {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::string tooLarge(std::uintmax_t bytes) {
  return std::to_string(bytes) + " bytes, more than the 1 MB (" + std::to_string(AdsConfig::kMaxFileBytes) +
         " bytes) an ad settings file may have";
}

// A missing key keeps the fallback, but a key that is present must hold a number; an explicit null
// is refused. Both ends of the range are allowed.
double seconds(const json& j, const char* key, double fallback) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 3600.0)
    fail(std::string("\"") + key + "\" must be a number of seconds from 0 to 3600");
  return v.get<double>();
}

bool flag(const json& j, const char* key, bool fallback) {
  if (!j.contains(key)) return fallback;
  if (!j.at(key).is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return j.at(key).get<bool>();
}

// Entries start as a default AdOutcome, a fill with revenue 0.01, and each form changes what it
// needs. So ["fill", {"fill": 0.05}, {"error": 3}] gives revenue 0.01, revenue 0.05, then a
// failure with code 3. An object holding both "fill" and "error" counts as an error.
std::vector<AdOutcome> outcomes(const json& j, const char* key) {
  std::vector<AdOutcome> out;
  if (!j.contains(key)) return out;
  const json& list = j.at(key);
  if (!list.is_array()) fail(std::string("\"") + key + "\" must be a list of outcomes");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string where = std::string("\"") + key + "\"[" + std::to_string(i) + "]";
    AdOutcome o;
    if (e.is_string() && e.get<std::string>() == "fill") {
      // the default fill
    } else if (e.is_object() && e.size() == 1 && e.contains("fill")) {
      if (!e["fill"].is_number() || e["fill"].get<double>() < 0.0) fail(where + ": revenue must be a number >= 0");
      o.revenue = e["fill"].get<double>();
    } else if (e.is_object() && e.contains("error")) {
      if (!e["error"].is_number_integer()) fail(where + ": \"error\" must be an integer code");
      o.fill = false;
      o.revenue = 0.0;
      o.errorCode = e["error"].get<int>();
      if (e.contains("message")) {
        if (!e["message"].is_string()) fail(where + ": \"message\" must be a text");
        o.message = e["message"].get<std::string>();
      }
    } else {
      fail(where + ": expected \"fill\", {\"fill\": REVENUE} or {\"error\": CODE, \"message\": TEXT}");
    }
    out.push_back(std::move(o));
  }
  return out;
}

// The file's text, refused unread past kMaxFileBytes: a settings file is a few hundred bytes, and
// parsing megabytes of it would take the app's memory and start-up with it. Reading stops at the
// limit too, for a file that grows or is no file at all.
std::string readCapped(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail("not a file");
  const auto size = std::filesystem::file_size(file, ec);
  // If the size can't be told, the check is skipped and the capped read below still holds the
  // limit.
  if (!ec && size > AdsConfig::kMaxFileBytes) fail(tooLarge(size));
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot be read");
  // One byte over the limit tells a file of exactly 1048576 bytes, which is accepted, from a
  // longer one.
  std::string text(AdsConfig::kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short file sets the eof and fail bits, which is normal here, so only bad() counts as an
  // error.
  if (in.bad()) fail("cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > AdsConfig::kMaxFileBytes) fail(tooLarge(text.size()));
  return text;
}

}  // namespace

AdsConfig AdsConfig::parse(const std::string& text) {
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) fail("not valid JSON");
  if (!j.is_object()) fail("expected a JSON object");
  static const char* known[] = {"load_seconds", "ad_seconds",  "interstitial", "rewarded",
                                "banner",       "reward_pays", "display_fails"};
  // Unknown keys are refused so that a misspelt setting is reported instead of ignored. A new
  // setting must be added to this list as well as read below.
  for (const auto& [k, v] : j.items()) {
    bool ok = false;
    for (const char* n : known) ok = ok || k == n;
    if (!ok) fail("unknown key \"" + k + "\"");
  }
  AdsConfig c;
  c.loadSeconds = seconds(j, "load_seconds", c.loadSeconds);
  c.adSeconds = seconds(j, "ad_seconds", c.adSeconds);
  c.interstitial = outcomes(j, "interstitial");
  c.rewarded = outcomes(j, "rewarded");
  c.banner = outcomes(j, "banner");
  c.rewardPays = flag(j, "reward_pays", c.rewardPays);
  c.displayFails = flag(j, "display_fails", c.displayFails);
  return c;
}

AdsConfig AdsConfig::loadFromDataDir(const std::filesystem::path& dir) {
  if (dir.empty()) return {};
  const auto file = dir / kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  try {
    return parse(readCapped(file));
  } catch (const std::exception& e) {
    Debug::LogWarning(file.string() + ": " + e.what() + "; using the default ad settings");
    // One bad value drops the whole file; settings read before it are not kept.
    return {};
  }
}

// With three entries, loads 0, 1, 2, 3 and 4 get entries 0, 1, 2, 2 and 2. The result refers into
// the list, or to a static fill when it is empty, so it must not outlive the list.
const AdOutcome& AdsConfig::outcome(const std::vector<AdOutcome>& list, std::size_t loadIndex) {
  static const AdOutcome fill;
  if (list.empty()) return fill;
  return list[std::min(loadIndex, list.size() - 1)];
}

}  // namespace tw
