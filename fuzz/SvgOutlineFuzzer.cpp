// libFuzzer entry for the outline pictures: each input is a picture's SVG, drawn as a page of
// 64x64 the way the book draws its pages and thumbnails. A refusal (nullptr) is the answer to a
// bad file; a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFolder.hpp"
#include "platform/painting/OutlineArt.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path assets = tw::fuzz::folder() / "assets";
  tw::fuzz::writeInput(tw::OutlineArt::file(assets, "_1"), data, size);
  (void)tw::OutlineArt::render(assets, "_1", 64, 64);
  return 0;
}
