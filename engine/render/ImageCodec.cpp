#include "engine/render/ImageCodec.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tw {

namespace {

// One TurboJPEG compressor and output buffer per thread: creating a handle and growing a buffer
// on every encode would cost more than the per-call work for small pictures.
struct JpegEncoder {
  tjhandle handle = nullptr;
  unsigned char* buffer = nullptr;
  unsigned long capacity = 0;

  JpegEncoder() = default;
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;
  ~JpegEncoder() {
    tjFree(buffer);
    if (handle) tjDestroy(handle);
  }
};

struct JpegDecoder {
  tjhandle handle = nullptr;

  JpegDecoder() = default;
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
  ~JpegDecoder() { reset(); }
  // TurboJPEG 2.1 keeps parser state from a failed header read, and the next good file then
  // fails too; a fresh handle after any failure keeps one bad file from poisoning the thread.
  void reset() {
    if (handle) tjDestroy(handle);
    handle = nullptr;
  }
};

thread_local JpegEncoder t_jpegEncoder;
thread_local JpegDecoder t_jpegDecoder;

void checkSource(const char* what, const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0)
    throw std::invalid_argument(std::string(what) + ": no pixels to encode (" + std::to_string(width) + "x" +
                                std::to_string(height) + ")");
}

// --- PNG writing -------------------------------------------------------------------------------

struct PngSink {
  std::vector<std::uint8_t>* out;
  char message[128];
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    sink->out->insert(sink->out->end(), data, data + length);
  } catch (...) {
    grown = false;
  }
  // Raised outside the handler: png_error leaves by longjmp, which must not cross a live catch.
  if (!grown) png_error(png, "out of memory while writing PNG");
}

void pngFlush(png_structp) {}

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// Holds the setjmp; everything with a destructor lives in the caller, so a longjmp out of libpng
// skips no C++ cleanup.
bool writePng(PngSink* sink, png_bytepp rows, png_uint_32 width, png_uint_32 height, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngFail, pngWarn);
  if (!png) {
    std::snprintf(sink->message, sizeof sink->message, "cannot create PNG writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(sink->message, sizeof sink->message, "cannot create PNG info");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, pngWrite, pngFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  // One fixed filter instead of libpng's per-row trial of all five, which triples the time for
  // little gain on drawn pages; Up beat Sub and Paeth on both time and size for them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeToJPG(const std::uint8_t* rgbaBottomUp, int width, int height, int quality) {
  checkSource("EncodeToJPG", rgbaBottomUp, width, height);
  quality = std::clamp(quality, 1, 100);
  JpegEncoder& enc = t_jpegEncoder;
  if (!enc.handle) {
    enc.handle = tjInitCompress();
    if (!enc.handle)
      throw std::runtime_error(std::string("EncodeToJPG: cannot start TurboJPEG: ") + tjGetErrorStr2(nullptr));
  }
  // Worst-case size up front, so TurboJPEG writes straight into the kept buffer and never
  // reallocates in the middle of a frame.
  const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
  if (needed == static_cast<unsigned long>(-1)) throw std::runtime_error("EncodeToJPG: picture too large");
  if (enc.capacity < needed) {
    tjFree(enc.buffer);
    enc.capacity = 0;
    enc.buffer = tjAlloc(static_cast<int>(needed));
    if (!enc.buffer) throw std::runtime_error("EncodeToJPG: out of memory");
    enc.capacity = needed;
  }
  unsigned long size = enc.capacity;
  // TJFLAG_BOTTOMUP reads our bottom-first rows in file order without a flipped copy; RGBX
  // tells TurboJPEG the fourth byte is padding, which drops alpha.
  if (tjCompress2(enc.handle, rgbaBottomUp, width, width * 4, height, TJPF_RGBX, &enc.buffer, &size, TJSAMP_420,
                  quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
    const std::string message = tjGetErrorStr2(enc.handle);
    // Start the next encode on a fresh handle rather than trust the state a failure left.
    tjDestroy(enc.handle);
    enc.handle = nullptr;
    throw std::runtime_error("EncodeToJPG: " + message);
  }
  return {enc.buffer, enc.buffer + size};
}

std::vector<std::uint8_t> EncodeToJPG(const Texture2D& tex, int quality) {
  return EncodeToJPG(tex.data().data(), tex.width(), tex.height(), quality);
}

std::vector<std::uint8_t> EncodeToPNG(const std::uint8_t* rgbaBottomUp, int width, int height, int compressionLevel) {
  checkSource("EncodeToPNG", rgbaBottomUp, width, height);
  // Row pointers in file order (top first) over our bottom-first buffer: libpng reads the pixels
  // in place, no flipped copy.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int i = 0; i < height; ++i)
    rows[static_cast<std::size_t>(i)] =
        const_cast<png_bytep>(rgbaBottomUp + static_cast<std::size_t>(height - 1 - i) * stride);
  std::vector<std::uint8_t> out;
  // A guess that covers typical drawn art without regrowing; noise pictures grow past it.
  out.reserve(stride * static_cast<std::size_t>(height) / 4 + 1024);
  PngSink sink{&out, {}};
  if (!writePng(&sink, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                std::clamp(compressionLevel, 0, 9)))
    throw std::runtime_error(std::string("EncodeToPNG: ") + sink.message);
  return out;
}

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& tex, int compressionLevel) {
  return EncodeToPNG(tex.data().data(), tex.width(), tex.height(), compressionLevel);
}

std::optional<ImageSize> PngSize(const std::vector<std::uint8_t>& head) {
  static constexpr std::uint8_t kIhdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};  // its length, then its type
  if (head.size() < kPngHeadBytes || png_sig_cmp(head.data(), 0, 8) != 0 ||
      !std::equal(std::begin(kIhdr), std::end(kIhdr), head.begin() + 8))
    return std::nullopt;
  const auto bigEndian = [&](std::size_t at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = bigEndian(16), h = bigEndian(20);
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::unique_ptr<Texture2D> DecodePNG(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return nullptr;
  // The simplified API keeps its errors inside the png_image (no setjmp here, no stderr output)
  // and converts every colour type and depth to the one format asked for.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    png_image_free(&image);
    return nullptr;
  }
  const auto w = static_cast<std::int64_t>(image.width);
  const auto h = static_cast<std::int64_t>(image.height);
  if (w <= 0 || h <= 0 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide || w * h > kMaxDecodePixels) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto tex = std::make_unique<Texture2D>(static_cast<int>(w), static_cast<int>(h));
  // A negative stride asks libpng for bottom-row-first output, our texture order.
  const int ok = png_image_finish_read(&image, nullptr, tex->data().data(), -static_cast<png_int_32>(w * 4), nullptr);
  png_image_free(&image);
  if (!ok) return nullptr;
  return tex;
}

std::unique_ptr<Texture2D> DecodeJPG(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) return nullptr;
  JpegDecoder& dec = t_jpegDecoder;
  if (!dec.handle) {
    dec.handle = tjInitDecompress();
    if (!dec.handle) return nullptr;
  }
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(dec.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &subsamp,
                          &colorspace) != 0) {
    dec.reset();
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide ||
      static_cast<std::int64_t>(w) * h > kMaxDecodePixels)
    return nullptr;
  auto tex = std::make_unique<Texture2D>(w, h);
  // Warnings stop the decode so that a truncated file is refused rather than shown half grey;
  // the scan limit guards against progressive files built to take forever.
  if (tjDecompress2(dec.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), tex->data().data(), w, w * 4, h,
                    TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    dec.reset();
    return nullptr;
  }
  return tex;
}

}  // namespace tw
