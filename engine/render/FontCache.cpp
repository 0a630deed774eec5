/*
 * Opens fonts through SDL_ttf on first use, measures and wraps text with them, and turns lines
 * into coverage masks that are kept for reuse. Requests reach font(), which calls available()
 * first, so the libraries start without a separate setup call. Fonts stay open until the cache is
 * destroyed, measured widths are dropped all at once when too many, and masks leave one by one,
 * least recently used first. Lookups reorder the mask list and nothing takes a lock, so only one
 * thread may call in at a time.
 */
#include "engine/render/FontCache.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/sdl/Sdl.hpp"
#include "engine/sdl/SdlTtf.hpp"

namespace tw {

namespace {

// Counts mask pixels only, at one byte each; keys and list nodes come on top.
constexpr std::size_t kMaskBudgetBytes = 48u << 20;
constexpr std::size_t kMaxWidthEntries = 8192;

// The styled face is looked for beside the regular one: Name.ttf in bold becomes Name-Bold.ttf.
// When that is no regular file, the regular path is returned, which font() recognises by comparing
// it.
std::string fontFile(FontStyle style) {
  const std::filesystem::path regular(TW_FONT_PATH);
  const char* suffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
  const auto styled = regular.parent_path() /
                      (regular.stem().string() + suffix[static_cast<int>(style)] + regular.extension().string());
  std::error_code ec;
  return std::filesystem::is_regular_file(styled, ec) ? styled.string() : regular.string();
}

// Style takes the values 0 to 3, so size * 4 + style is different for every pair: size 12 in bold
// gives "49|" and then the text. The text must stay last, since width() and line() pass the key's
// tail to SDL_ttf as a terminated string.
std::string keyOf(std::string_view text, int px, FontStyle style) {
  std::string k = std::to_string(px * 4 + static_cast<int>(style));
  k += '|';
  k.append(text);
  return k;
}

}  // namespace

FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  // Runs at process exit: give the fonts (and the text shaper's caches behind them) back, so
  // that leak checks see only what is really lost. Nothing else shuts SDL_ttf down.
  if (ttf_ && ttf_->TTF_WasInit() != 0) {
    for (auto& [key, f] : fonts_)
      if (f) ttf_->TTF_CloseFont(f);
    ttf_->TTF_Quit();
  }
  fonts_.clear();
}

bool FontCache::available() {
  if (!initTried_) {
    // Set before anything can fail, so a failure is logged once and later calls just return false.
    initTried_ = true;
    sdl_ = sdl().api();
    ttf_ = sdl_ ? sdlTtf().api() : nullptr;
    if (!ttf_) {
      Debug::LogError("text: cannot open SDL_ttf: " + (sdl_ ? sdlTtf().error() : sdl().error()));
      return ok_ = false;
    }
    if (ttf_->TTF_WasInit() == 0 && ttf_->TTF_Init() != 0) {
      Debug::LogError(std::string("text: cannot start SDL_ttf: ") + sdl_->SDL_GetError());
      return ok_ = false;
    }
    // The probe is kept as the first font asked for, not opened again.
    constexpr int kProbeSize = 12;
    TTF_Font* probe = ttf_->TTF_OpenFont(TW_FONT_PATH, kProbeSize);
    if (!probe) {
      Debug::LogError(std::string("text: cannot open the font ") + TW_FONT_PATH + ": " + sdl_->SDL_GetError());
      return ok_ = false;
    }
    // Stored under the key font() works out for this size and style, 12 * 4 + 0 = 48, so the cache
    // owns it and closes it with the others.
    fonts_[kProbeSize * 4 + static_cast<int>(FontStyle::Normal)] = probe;
    ok_ = true;
  }
  return ok_;
}

TTF_Font* FontCache::font(int pixelSize, FontStyle style) {
  if (!available()) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const int key = pixelSize * 4 + static_cast<int>(style);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string file = fontFile(style);
  TTF_Font* f = ttf_->TTF_OpenFont(file.c_str(), pixelSize);
  if (f && file == TW_FONT_PATH && style != FontStyle::Normal) {
    // No face of its own for the style: let SDL_ttf embolden or slant the regular one.
    int flags = 0;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_ITALIC;
    ttf_->TTF_SetFontStyle(f, flags);
  }
  // A failed open is stored as null too, so the file is not tried again for every string drawn.
  fonts_[key] = f;
  return f;
}

int FontCache::lineSkip(int pixelSize, FontStyle style) {
  TTF_Font* f = font(pixelSize, style);
  // Without a font the clamped pixel size stands in, so layout still gets a line height above
  // zero.
  return f ? ttf_->TTF_FontLineSkip(f) : std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

int FontCache::width(std::string_view text, int pixelSize, FontStyle style) {
  if (text.empty()) return 0;
  TTF_Font* f = font(pixelSize, style);
  if (!f) return 0;
  const std::string key = keyOf(text, pixelSize, style);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  int w = 0, h = 0;
  // A string_view need not end in a zero byte, but the key does and its tail is the text, so no
  // second copy is needed.
  if (ttf_->TTF_SizeUTF8(f, key.c_str() + (key.size() - text.size()), &w, &h) != 0) w = 0;
  // Dropping everything keeps the bound simple; a lost width only costs measuring again.
  if (widths_.size() >= kMaxWidthEntries) widths_.clear();
  widths_.emplace(key, w);
  return w;
}

std::vector<TextLine> FontCache::wrap(std::string_view text, int pixelSize, FontStyle style, int maxWidth) {
  std::vector<TextLine> out;
  std::size_t start = 0;
  // Using <= lets empty text give one empty line, and "a\n" give "a" followed by an empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    // Breaks written as \r\n leave the \r at the end of the paragraph.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (maxWidth <= 0 || width(para, pixelSize, style) <= maxWidth) {
      out.push_back({std::string(para), width(para, pixelSize, style)});
    } else {
      // Greedy: as many words as fit on each line.
      std::string current;
      std::size_t pos = 0;
      while (pos < para.size()) {
        std::size_t sp = para.find(' ', pos);
        if (sp == std::string_view::npos) sp = para.size();
        const std::string_view word = para.substr(pos, sp - pos);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        // An empty current line takes the word whatever its width, so an overlong word gets its
        // own line and no empty line is put before it. The whole candidate is measured, not a sum
        // of word widths, so the spaces and any kerning count.
        if (!current.empty() && width(candidate, pixelSize, style) > maxWidth) {
          out.push_back({current, width(current, pixelSize, style)});
          current = std::string(word);
        } else {
          current = std::move(candidate);
        }
        pos = sp + 1;
      }
      out.push_back({current, width(current, pixelSize, style)});
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

std::shared_ptr<const GlyphMask> FontCache::line(std::string_view text, int pixelSize, FontStyle style) {
  if (text.empty()) return nullptr;
  // Clamped before the key is made, so sizes beyond a limit share one mask.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  std::string key = keyOf(text, pixelSize, style);
  if (auto hit = cached(key)) return hit;
  TTF_Font* f = font(pixelSize, style);
  if (!f) return nullptr;
  SDL_Surface* rendered =
      ttf_->TTF_RenderUTF8_Blended(f, key.c_str() + (key.size() - text.size()), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below relies
  // on.
  SDL_Surface* s = sdl_->SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  sdl_->SDL_FreeSurface(rendered);
  if (!s) return nullptr;
  auto mask = std::make_shared<GlyphMask>();
  mask->width = s->w;
  mask->height = s->h;
  mask->alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  sdl_->SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, as a surface may pad them beyond width * 4 bytes.
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch));
    // SDL's rows run from the top and the mask's from the bottom: in a mask 20 high, source row 0
    // goes to row 19.
    std::uint8_t* dst = mask->alpha.data() + static_cast<std::size_t>(s->h - 1 - y) * static_cast<std::size_t>(s->w);
    for (int x = 0; x < s->w; ++x) dst[x] = static_cast<std::uint8_t>(src[x] >> 24);
  }
  sdl_->SDL_UnlockSurface(s);
  sdl_->SDL_FreeSurface(s);

  keep(std::move(key), mask);
  return mask;
}

std::shared_ptr<const GlyphMask> FontCache::cached(const std::string& key) {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) return nullptr;
  // Splicing moves the node to the front without copying it, so the iterator held in byKey_ stays
  // valid.
  lru_.splice(lru_.begin(), lru_, it->second);
  return it->second->mask;
}

// The key must not be in the cache yet, which both callers make sure of through cached(). A second
// entry would take over the map's slot, and evicting the older one would then erase the newer
// one's key.
void FontCache::keep(std::string key, const std::shared_ptr<const GlyphMask>& mask) {
  bytes_ += mask->alpha.size();
  lru_.push_front({key, mask});
  byKey_[std::move(key)] = lru_.begin();
  // The newest mask stays even if it alone exceeds the budget. Evicting a mask only drops the
  // cache's share; a caller still holding it can go on drawing.
  while (bytes_ > kMaskBudgetBytes && lru_.size() > 1) {
    bytes_ -= lru_.back().mask->alpha.size();
    byKey_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

std::shared_ptr<const GlyphMask> FontCache::outline(std::string_view text, int pixelSize, FontStyle style, int dx,
                                                    int dy) {
  // The four shifts cover both signs anyway, so (-1, 1) and (1, 1) give the same picture and share
  // one entry.
  dx = std::abs(dx);
  dy = std::abs(dy);
  // Keys of plain lines start with a number, so the leading word keeps the two kinds apart in the
  // same map.
  const std::string key =
      "outline " + std::to_string(dx) + " " + std::to_string(dy) + " " + keyOf(text, pixelSize, style);
  if (auto hit = cached(key)) return hit;
  const auto base = line(text, pixelSize, style);
  if (!base) return nullptr;
  auto out = std::make_shared<GlyphMask>();
  // A 100 by 20 line with dx and dy of 1 needs 102 by 22.
  out->width = base->width + 2 * dx;
  out->height = base->height + 2 * dy;
  out->alpha.assign(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height), 0);
  // Each copy's corner in the bigger mask: (dx ± dx, dy ± dy).
  const int corners[4][2] = {{0, 0}, {2 * dx, 0}, {0, 2 * dy}, {2 * dx, 2 * dy}};
  for (const auto& c : corners)
    for (int y = 0; y < base->height; ++y) {
      const std::uint8_t* src =
          base->alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(base->width);
      std::uint8_t* dst = out->alpha.data() +
                          static_cast<std::size_t>(y + c[1]) * static_cast<std::size_t>(out->width) +
                          static_cast<std::size_t>(c[0]);
      // Taking the maximum keeps soft edges from adding up where copies overlap, and with a shift
      // of 0 the coinciding copies leave each other unchanged.
      for (int x = 0; x < base->width; ++x) dst[x] = std::max(dst[x], src[x]);
    }
  keep(key, out);
  return out;
}

}  // namespace tw
