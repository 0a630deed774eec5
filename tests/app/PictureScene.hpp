#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {

// A red background with a white 20x20 box in the middle of the screen: easy to recognise in a
// picture the executable wrote.
inline const char* kRedSceneWithWhiteBox = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [1, 0, 0, 1]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]}]}]})";

// A PNG file written by the app, decoded; nullptr when it is not a readable PNG.
inline std::unique_ptr<Texture2D> decodePngFile(const std::filesystem::path& file) {
  const std::string bytes = readFile(file);
  return DecodePNG(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace tw::test
