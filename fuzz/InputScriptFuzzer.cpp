// libFuzzer entry for input scripts: each input is the text of a script for a 1080x1920 screen.
// A refusal (the one-line error naming the event) is the answer to a bad script; a crash, a
// sanitizer report or a script taken with a position that is not finite or lies further off the
// screen than a script may go is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "app/InputScript.hpp"

namespace {

constexpr tw::ScriptScreen kScreen{1080, 1920};

bool inRange(tw::Vector2 p) {
  const auto within = [](float v, int side) {
    const double reach = static_cast<double>(tw::InputScript::kScreensAround) * side;
    return std::isfinite(v) && v >= -reach && v <= side + reach;
  };
  return within(p.x, kScreen.width) && within(p.y, kScreen.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const tw::InputScript script =
        tw::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "script.json", kScreen);
    for (const tw::ScriptEvent& e : script.remaining()) {
      if (!std::isfinite(e.time) || !inRange(e.position)) __builtin_trap();
      for (const tw::Vector2& t : e.touches)
        if (!inRange(t)) __builtin_trap();
    }
  } catch (const std::exception&) {
    // refused
  }
  return 0;
}
