#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture2D.hpp"

namespace tw {

// JPEG and PNG in memory. Encoders take RGBA8 pixels stored bottom row first (a Texture2D or a
// RenderTexture's buffer) and write files top row first, as image files are. Encoders throw
// std::invalid_argument for missing pixels or a non-positive size and std::runtime_error if the
// library fails (out of memory in practice); decoders return nullptr on any bad input.

// Baseline JPEG, 4:2:0 chroma, alpha dropped; quality is clamped to 1..100.
[[nodiscard]] std::vector<std::uint8_t> EncodeToJPG(const Texture2D& tex, int quality = 75);
[[nodiscard]] std::vector<std::uint8_t> EncodeToJPG(const std::uint8_t* rgbaBottomUp, int width, int height,
                                                    int quality = 75);

// zlib level used when none is given. With the fixed Up filter, BM_EncodeToPNG (bench/bench_codec:
// a synthetic 1080x1920 page of gradients, a soft disc and bars, one core) encodes in about 21 ms at
// level 3 against about 50 ms at zlib's default 6, for a file about twice as large (66 kB against
// 31 kB); level 1 takes about as long (20 ms) for a slightly larger file. Exports run on the frame
// loop, so time beats bytes.
inline constexpr int kDefaultPngCompression = 3;

// 8-bit RGBA PNG, non-interlaced; compressionLevel is zlib's 0..9 (clamped).
[[nodiscard]] std::vector<std::uint8_t> EncodeToPNG(const Texture2D& tex,
                                                    int compressionLevel = kDefaultPngCompression);
[[nodiscard]] std::vector<std::uint8_t> EncodeToPNG(const std::uint8_t* rgbaBottomUp, int width, int height,
                                                    int compressionLevel = kDefaultPngCompression);

// Pictures larger than this many pixels are refused by the decoders, so that a damaged header
// cannot ask for gigabytes.
inline constexpr std::int64_t kMaxDecodePixels = 8192LL * 8192LL;

// A picture's size in pixels, as its file says.
struct ImageSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The first bytes of a PNG up to the end of its header chunk's size fields.
inline constexpr std::size_t kPngHeadBytes = 24;
// The size a PNG declares in its header (IHDR), from its first kPngHeadBytes bytes, without
// decoding anything: a file of a few hundred kilobytes may declare gigabytes of pixels. Nothing
// when they do not start a PNG or declare a size of 0 or one past 2^31 - 1 (the format's bound).
[[nodiscard]] std::optional<ImageSize> PngSize(const std::vector<std::uint8_t>& head);

// Any PNG colour type and depth, converted to 8-bit RGBA (sRGB); nullptr on bad data.
[[nodiscard]] std::unique_ptr<Texture2D> DecodePNG(const std::vector<std::uint8_t>& bytes);
// Any JPEG libjpeg-turbo reads as RGB (greyscale, YCbCr, progressive); alpha is opaque. A file
// with warnings (truncated, corrupt data) counts as bad data: nullptr.
[[nodiscard]] std::unique_ptr<Texture2D> DecodeJPG(const std::vector<std::uint8_t>& bytes);

}  // namespace tw
