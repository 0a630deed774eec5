// libFuzzer entry for the decoding of page files: each input is a file as the page store reads
// it (header first, then a PNG of the page's size, 64x64 here), and the same bytes go to the PNG
// and JPEG decoders at whatever size they declare (up to their limit). A refusal (a damaged page,
// nullptr) is the answer to a bad file; a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "fuzz/FuzzFolder.hpp"
#include "platform/painting/PageStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tw::PageStore store(tw::fuzz::folder() / "pages");
  tw::fuzz::writeInput(store.fileFor("page"), data, size);
  tw::Texture2D page(64, 64);
  (void)store.load("page", page);
  const std::vector<std::uint8_t> bytes(data, data + size);
  (void)tw::DecodePNG(bytes);
  (void)tw::DecodeJPG(bytes);
  return 0;
}
