/*
 * Checks JPEG and PNG encoding and decoding of textures against readers from outside the engine as
 * well as the engine's own decoders. Synthetic pictures are encoded, written to a temporary
 * directory and read back by djpeg or SDL_image into a top-row-first Rgb, which psnr compares with
 * the bottom-row-first texture. Later tests cut, corrupt or re-label valid files and expect the
 * decoders to return null and still read good files afterwards. The djpeg and pngcheck commands
 * must be on the path.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Gradients, a soft-edged disc and a darker band: smooth like a coloured page, and asymmetric
// top to bottom so a flipped picture scores badly.
std::unique_ptr<Texture2D> smoothPicture(int w, int h) {
  auto tex = std::make_unique<Texture2D>(w, h);
  // One pointer walks the whole buffer, four bytes a pixel, so the loops must keep this order: x
  // inside y, starting from the bottom row.
  std::uint8_t* p = tex->data().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      float r = static_cast<float>(x) / static_cast<float>(w), g = static_cast<float>(y) / static_cast<float>(h);
      float b = 0.5f;
      const float d = std::hypot(static_cast<float>(x - w / 3), static_cast<float>(y - h * 2 / 3)) - w / 5.0f;
      // d is the signed distance in pixels from the disc's edge, so the mix runs from 1 at 2 px
      // inside, through 0.5 on the edge, to 0 at 2 px outside.
      const float disc = std::clamp(0.5f - d / 4.0f, 0.0f, 1.0f);
      r += (0.9f - r) * disc;
      b += (0.2f - b) * disc;
      // At 157 rows the dark bands are rows 0-19 and 100-119; flipped they would land on 137-156
      // and 37-56, so a flip cannot match.
      if (y % 100 < 20) g *= 0.6f;
      p[0] = Color::toByte(r);
      p[1] = Color::toByte(g);
      p[2] = Color::toByte(b);
      p[3] = static_cast<std::uint8_t>((x * 7 + y) & 0xFF);  // varied alpha, to see it kept or dropped
    }
  return tex;
}

// Bottom half red, top half blue.
std::unique_ptr<Texture2D> redBelowBlue(int w, int h) {
  auto tex = std::make_unique<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, y < h / 2 ? Color::red() : Color::blue());
  return tex;
}

// Rows are packed at three bytes a pixel with no padding, which at() relies on; it does not check
// its range.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // top row first, as files hold them
  [[nodiscard]] const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
};

// PSNR of a top-row-first RGB picture against a texture's RGB (alpha ignored).
double psnr(const Rgb& img, const Texture2D& ref) {
  double se = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* a = img.at(x, y);
      // The texture's row 0 is the bottom, so picture row 0 is compared with row height - 1. The
      // steps differ too: three bytes a pixel on one side, four on the other. The reference must
      // be at least as large as the picture.
      const std::uint8_t* b = &ref.data()[(static_cast<std::size_t>(ref.height() - 1 - y) * ref.width() + x) * 4];
      for (int c = 0; c < 3; ++c) se += (a[c] - b[c]) * (a[c] - b[c]);
    }
  const double mse = se / (3.0 * img.width * img.height);
  // 99 stands for identical pictures, where the division would be by zero. At 203 x 157 a single
  // channel off by one already gives about 97.9 dB, so a result of exactly 99 there proves
  // equality.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class ImageCodecTest : public ::testing::Test {
 protected:
  // The stream is closed on return, so the bytes are on disk before the caller hands the path to
  // another program.
  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }

  // Runs a command, returning its exit status and what it printed.
  static int run(const std::string& cmd, std::string* output) {
    // Standard error is merged in because tools report problems there, and djpeg prints its
    // verbose trace there as well.
    FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) output->append(buf);
    // The output has been read to its end, so the child cannot block on a full pipe while it is
    // waited for. pclose gives a wait status rather than the plain exit code, so callers should
    // compare it only with 0.
    return pclose(pipe);
  }

  // Decodes with the libjpeg-turbo command-line tool, independent of our decoder.
  Rgb djpeg(const fs::path& jpg) {
    const fs::path ppm = jpg.string() + ".ppm";
    std::string out;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The quotes keep a path with spaces in one piece.
    EXPECT_EQ(run("djpeg -pnm -outfile '" + ppm.string() + "' '" + jpg.string() + "'", &out), 0) << out;
    std::ifstream f(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Rgb img;
    f >> magic >> img.width >> img.height >> maxval;
    // A single whitespace byte separates the header from the pixels and >> leaves it unread;
    // without this get() every sample would be shifted by one byte.
    f.get();
    EXPECT_EQ(magic, "P6");
    // A maximum of 255 means one byte a sample, which the buffer size below depends on.
    EXPECT_EQ(maxval, 255);
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    f.read(reinterpret_cast<char*>(img.pixels.data()), static_cast<std::streamsize>(img.pixels.size()));
    // A read that comes up short sets the stream's fail state, so this catches a truncated
    // picture.
    EXPECT_TRUE(f) << "short PPM from djpeg";
    return img;
  }

  // Decodes with SDL_image, a PNG reader separate from our libpng calls.
  static Rgb sdlImage(const fs::path& png) {
    Rgb img;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return img;
    // RGB24 fixes the byte order as red, green, blue and drops alpha, whatever format the file was
    // loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    img.width = rgb->w;
    img.height = rgb->h;
    for (int y = 0; y < rgb->h; ++y) {
      // Rows may be padded, so each is found by pitch and only its w * 3 bytes are copied.
      const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
      img.pixels.insert(img.pixels.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return img;
  }

  // Declared before dir_, whose initialiser calls path() on it; members are initialised in the
  // order of declaration.
  test::TempDir tmp_{"tw-codec-"};
  fs::path dir_ = tmp_.path();
};

// Sizes that are not whole 16x16 blocks, so partial edge blocks are exercised.
TEST_F(ImageCodecTest, JpegDecodesWithDjpegAtFullSizeAndQuality) {
  // 203 is 12 blocks of 16 plus 11, and 157 is 9 blocks plus 13, so both edges end in a partial
  // block.
  auto tex = smoothPicture(203, 157);
  const auto jpg = EncodeToJPG(*tex, 75);
  ASSERT_GT(jpg.size(), 4u);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);

  const Rgb img = djpeg(write("page.jpg", jpg));
  EXPECT_EQ(img.width, 203);
  EXPECT_EQ(img.height, 157);
  EXPECT_GE(psnr(img, *tex), 35.0);

  auto back = DecodeJPG(jpg);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 203);
  EXPECT_EQ(back->height(), 157);
  // This compares the two decoders' results for the same file, so encoding loss cancels out and
  // the bar is higher than against the source picture.
  EXPECT_GE(psnr(img, *back), 45.0) << "our decoder and djpeg disagree";
  // JPEG carries no alpha, so the varied alpha of the source must come back as 255 in each fourth
  // byte.
  for (std::size_t i = 3; i < back->data().size(); i += 4) ASSERT_EQ(back->data()[i], 255) << "alpha is opaque";
}

TEST_F(ImageCodecTest, JpegIsFourTwoZeroBaseline) {
  std::string out;
  const fs::path p = write("v.jpg", EncodeToJPG(*smoothPicture(64, 48), 75));
  ASSERT_EQ(run("djpeg -verbose -outfile /dev/null '" + p.string() + "'", &out), 0) << out;
  // The marker 0xc0 denotes a baseline frame. Below, 2hx2v on the first component, luma, gives it
  // two samples each way for every one of a component sampled at 1hx1v.
  EXPECT_NE(out.find("Start Of Frame 0xc0: width=64, height=48, components=3"), std::string::npos) << out;
  EXPECT_NE(out.find("Component 1: 2hx2v"), std::string::npos) << out;
}

TEST_F(ImageCodecTest, JpegQualityIsClampedAndChangesTheFile) {
  auto tex = smoothPicture(64, 64);
  // Comparing whole files shows the clamping, and also requires the encoder to give the same bytes
  // for the same input.
  EXPECT_EQ(EncodeToJPG(*tex, -20), EncodeToJPG(*tex, 1));
  EXPECT_EQ(EncodeToJPG(*tex, 400), EncodeToJPG(*tex, 100));
  EXPECT_LT(EncodeToJPG(*tex, 10).size(), EncodeToJPG(*tex, 90).size());
}

TEST_F(ImageCodecTest, PngPassesPngcheckAndRoundTripsExactly) {
  auto tex = smoothPicture(203, 157);
  const auto png = EncodeToPNG(*tex);
  const fs::path p = write("page.png", png);
  std::string out;
  EXPECT_EQ(run("pngcheck -v '" + p.string() + "'", &out), 0) << out;
  EXPECT_NE(out.find("203 x 157 image, 32-bit RGB+alpha, non-interlaced"), std::string::npos) << out;

  // IHDR straight from the bytes: width, height, depth 8, colour type 6 (RGBA).
  ASSERT_GT(png.size(), 33u);
  // PNG stores its numbers with the high byte first: 203 is 00 00 00 CB. After the 8-byte
  // signature and 4-byte length, the chunk type sits at 12, the width at 16 and the height at 20;
  // the checksum ends at byte 33.
  auto be32 = [&](std::size_t i) { return png[i] << 24 | png[i + 1] << 16 | png[i + 2] << 8 | png[i + 3]; };
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(16), 203);
  EXPECT_EQ(be32(20), 157);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);

  auto back = DecodePNG(png);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 203);
  EXPECT_EQ(back->height(), 157);
  EXPECT_EQ(back->data(), tex->data()) << "PNG is lossless, alpha included";
  EXPECT_EQ(psnr(sdlImage(p), *tex), 99.0) << "SDL_image reads the same pixels";
}

TEST_F(ImageCodecTest, EveryPngLevelDecodesTheSame) {
  auto tex = smoothPicture(40, 30);
  // zlib's explicit levels run from 0 to 9, so -3 and 12 check that out-of-range levels still give
  // a readable file.
  for (int level : {-3, 0, 1, 6, 9, 12}) {
    auto back = DecodePNG(EncodeToPNG(*tex, level));
    ASSERT_NE(back, nullptr) << level;
    EXPECT_EQ(back->data(), tex->data()) << level;
  }
}

// The top row of the picture (highest y) is the first row of the file.
TEST_F(ImageCodecTest, FilesStartWithTheTopRow) {
  auto tex = redBelowBlue(48, 32);
  const Rgb fromJpg = djpeg(write("rb.jpg", EncodeToJPG(*tex, 90)));
  const Rgb fromPng = sdlImage(write("rb.png", EncodeToPNG(*tex)));
  for (const Rgb* img : {&fromJpg, &fromPng}) {
    ASSERT_EQ(img->height, 32);
    const std::uint8_t* top = img->at(10, 0);
    const std::uint8_t* bottom = img->at(10, 31);
    // The limits of 40 and 215 leave room for JPEG loss, while still telling red from blue
    // clearly.
    EXPECT_LT(top[0], 40);
    EXPECT_GT(top[2], 215);
    EXPECT_GT(bottom[0], 215);
    EXPECT_LT(bottom[2], 40);
  }
  // And our decoders put it back at the top.
  std::unique_ptr<Texture2D> decoded[] = {DecodeJPG(EncodeToJPG(*tex, 90)), DecodePNG(EncodeToPNG(*tex))};
  for (const auto& back : decoded) {
    ASSERT_NE(back, nullptr);
    EXPECT_GT(back->GetPixel(10, 31).b, 0.85f);
    EXPECT_GT(back->GetPixel(10, 0).r, 0.85f);
  }
}

TEST_F(ImageCodecTest, EncodesFromEveryThreadAlike) {
  auto tex = smoothPicture(120, 90);
  const auto jpg = EncodeToJPG(*tex, 75);
  const auto png = EncodeToPNG(*tex);
  // Each thread writes only its own preallocated slot and the texture is only read, so no lock is
  // needed. The index is captured by value because the loop variable moves on.
  std::vector<std::vector<std::uint8_t>> jpgs(4), pngs(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      for (int n = 0; n < 5; ++n) {
        jpgs[i] = EncodeToJPG(*tex, 75);
        pngs[i] = EncodeToPNG(*tex);
      }
    });
  // The results may be read only after the joins.
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(jpgs[i], jpg);
    EXPECT_EQ(pngs[i], png);
  }
}

TEST_F(ImageCodecTest, EncodersRefuseMissingPixels) {
  EXPECT_THROW((void)EncodeToJPG(nullptr, 4, 4), std::invalid_argument);
  EXPECT_THROW((void)EncodeToPNG(nullptr, 4, 4), std::invalid_argument);
  // Sixteen bytes hold a 2 x 2 RGBA picture; with a real buffer, only the bad sizes can be the
  // cause of the refusal.
  std::vector<std::uint8_t> px(16);
  EXPECT_THROW((void)EncodeToJPG(px.data(), 0, 4), std::invalid_argument);
  EXPECT_THROW((void)EncodeToPNG(px.data(), 2, -1), std::invalid_argument);
}

// A file whose header claims a picture of `w` x `h` over the pixels of a small one.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h) {
  auto png = EncodeToPNG(*smoothPicture(8, 8));
  // The shifts 24, 16, 8, 0 write the high byte first: 100000 becomes 00 01 86 A0.
  for (int i = 0; i < 4; ++i) {
    png[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  // The header's checksum covers 4 bytes of type and 13 of data. It is recomputed so that a
  // decoder meets the claimed size instead of stopping at a checksum mismatch.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));  // type + data
  for (int i = 0; i < 4; ++i) png[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

std::vector<std::uint8_t> jpgClaiming(std::uint16_t w, std::uint16_t h) {
  auto jpg = EncodeToJPG(*smoothPicture(8, 8), 75);
  // The search begins after the two-byte start marker, and the bound keeps the last write, at i +
  // 8, inside the buffer. Height comes before width: 60000 is stored as EA 60. JPEG headers have
  // no checksum to mend.
  for (std::size_t i = 2; i + 8 < jpg.size(); ++i)
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {  // start of frame: length(2) precision(1) height(2) width(2)
      jpg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpg[i + 6] = static_cast<std::uint8_t>(h);
      jpg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpg[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  return jpg;
}

TEST_F(ImageCodecTest, DecodersReturnNullForBadData) {
  const auto png = EncodeToPNG(*smoothPicture(32, 32));
  const auto jpg = EncodeToJPG(*smoothPicture(32, 32), 75);
  auto half = [](const std::vector<std::uint8_t>& v) {
    return std::vector<std::uint8_t>(v.begin(), v.begin() + v.size() / 2);
  };
  auto flipTail = [](std::vector<std::uint8_t> v) {
    // XOR with a non-zero value changes every byte it touches. The first third and the last two
    // bytes, where a JPEG has its end marker, are left intact. The vector is taken by value, so
    // the good file survives for the checks that follow.
    for (std::size_t i = v.size() / 3; i < v.size() - 2; ++i) v[i] ^= 0x5A;
    return v;
  };
  const std::string text = "certainly not a picture";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"truncated png", half(png)},
      {"corrupt png data", flipTail(png)},
      {"png claiming 100000x100000", pngClaiming(100000, 100000)},
      {"png claiming 0 width", pngClaiming(0, 8)},
      {"jpeg start marker only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}},
      {"jpeg cut before the scan", half(jpg)},
      {"jpeg cut inside the scan", std::vector<std::uint8_t>(jpg.begin(), jpg.end() - 40)},
      {"corrupt jpeg data", flipTail(jpg)},
      {"jpeg claiming 60000x60000", jpgClaiming(60000, 60000)},
  };
  // Each case goes to both decoders, so a damaged file of one format must also be refused by the
  // other.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodePNG(c.bytes), nullptr) << c.name;
    EXPECT_EQ(DecodeJPG(c.bytes), nullptr) << c.name;
    // A bad file leaves nothing behind that spoils the next good one.
    EXPECT_NE(DecodePNG(png), nullptr) << "after " << c.name;
    EXPECT_NE(DecodeJPG(jpg), nullptr) << "after " << c.name;
  }
  // Each decoder reads only its own format.
  EXPECT_EQ(DecodePNG(jpg), nullptr);
  EXPECT_EQ(DecodeJPG(png), nullptr);
}

TEST_F(ImageCodecTest, APngsSizeIsReadFromItsHeaderAlone) {
  const auto png = EncodeToPNG(*smoothPicture(30, 20));
  auto ancillaryFirst = png;  // IHDR must come first: a chunk before it is no PNG header
  // This turns IHDR into tHDR; a lower-case first letter marks a chunk as ancillary.
  ancillaryFirst[12] = 't';
  // The size comes from the header without regard to the pixels: 8192 x 8192 is reported although
  // the data is that of an 8 x 8 picture. PNG limits a side to 2^31 - 1, so 0x80000000 is the
  // first value over it. Cutting one byte from kPngHeadBytes checks that the constant is the true
  // minimum.
  const struct {
    const char* name;
    std::vector<std::uint8_t> head;
    std::optional<ImageSize> size;
  } cases[] = {
      {"a whole file", png, ImageSize{30, 20}},
      {"its head alone", std::vector<std::uint8_t>(png.begin(), png.begin() + kPngHeadBytes), ImageSize{30, 20}},
      {"claiming 8192x8192", pngClaiming(8192, 8192), ImageSize{8192, 8192}},
      {"claiming 0 width", pngClaiming(0, 8), std::nullopt},
      {"claiming 2^31", pngClaiming(0x80000000u, 8), std::nullopt},
      {"one byte short", std::vector<std::uint8_t>(png.begin(), png.begin() + kPngHeadBytes - 1), std::nullopt},
      {"another chunk first", ancillaryFirst, std::nullopt},
      {"a jpeg", EncodeToJPG(*smoothPicture(30, 20)), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PngSize(c.head), c.size) << c.name;
}

}  // namespace
}  // namespace tw
