// Platform seam: text. Lines are rendered with SDL_ttf from the font file TW_FONT_PATH (and the
// "-Bold", "-Oblique", "-BoldOblique" faces beside it, where present); a platform provides both.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontStyle.hpp"
#include "engine/render/Rasterizer.hpp"

typedef struct _TTF_Font TTF_Font;

namespace tw {

struct Sdl;
struct SdlTtf;

// One line of text as coverage (white glyphs), bottom row first, one line-skip high.
struct GlyphMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
  [[nodiscard]] TextureView view(bool bilinear = false) const { return {alpha.data(), width, height, 1, bilinear}; }
};

struct TextLine {
  std::string text;
  int width = 0;  // pixels
};

// The engine's font (DejaVu Sans and its bold and oblique faces) at any pixel size, with rendered
// lines kept by recent use: text widgets draw the same strings frame after frame, and rendering a
// line costs far more than copying it.
class FontCache {
 public:
  static FontCache& instance();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // False when no font file could be opened (text then draws nothing; reported once).
  [[nodiscard]] bool available();
  // Baseline to baseline, in pixels.
  [[nodiscard]] int lineSkip(int pixelSize, FontStyle style = FontStyle::Normal);
  [[nodiscard]] int width(std::string_view text, int pixelSize, FontStyle style = FontStyle::Normal);
  // Lines at explicit breaks and, with maxWidth > 0, between words so none is wider (a single
  // word wider than that keeps a line to itself).
  [[nodiscard]] std::vector<TextLine> wrap(std::string_view text, int pixelSize, FontStyle style, int maxWidth);
  // A line rendered, or nullptr when it is empty or no font is available.
  [[nodiscard]] std::shared_ptr<const GlyphMask> line(std::string_view text, int pixelSize,
                                                      FontStyle style = FontStyle::Normal);

  // The line's outline: the union (per pixel, the strongest) of four copies shifted by (±dx, ±dy)
  // pixels, in one mask |dx| wider and |dy| taller on every side than the line's.
  [[nodiscard]] std::shared_ptr<const GlyphMask> outline(std::string_view text, int pixelSize, FontStyle style, int dx,
                                                         int dy);

  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;

 private:
  FontCache() = default;
  ~FontCache();
  TTF_Font* font(int pixelSize, FontStyle style);
  void keep(std::string key, const std::shared_ptr<const GlyphMask>& mask);
  std::shared_ptr<const GlyphMask> cached(const std::string& key);

  bool initTried_ = false;
  bool ok_ = false;
  const Sdl* sdl_ = nullptr;
  const SdlTtf* ttf_ = nullptr;
  std::unordered_map<int, TTF_Font*> fonts_;  // by size * 4 + style

  struct Entry {
    std::string key;
    std::shared_ptr<const GlyphMask> mask;
  };
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, int> widths_;
};

}  // namespace tw
