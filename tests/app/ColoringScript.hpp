#pragma once

#include <string>

namespace tw::test {

// Events of an input script, each a line ending in ",\n": a list is "[\n" + events + the last
// one without a comma + "]".
inline std::string event(double t, const std::string& body) {
  return "{\"t\": " + std::to_string(t) + ", " + body + "},\n";
}
inline std::string click(double t, const std::string& name) {
  return event(t, "\"type\": \"click\", \"object\": \"" + name + "\"");
}
// A press and, 0.05 s later, a release at screen point p.
inline std::string tap(double t, const int* p) {
  const std::string at = ", \"x\": " + std::to_string(p[0]) + ", \"y\": " + std::to_string(p[1]);
  return event(t, "\"type\": \"down\"" + at) + event(t + 0.05, "\"type\": \"up\"" + at);
}

// Screen points (y up, 1080 x 1920) inside regions of picture "7" (the apple) as the coloring
// scene lays its page out: the body, the inside of the leaf, and the page around the apple.
constexpr int kBody[2] = {540, 1220};
constexpr int kLeaf[2] = {672, 1458};
constexpr int kAround[2] = {160, 890};

}  // namespace tw::test
