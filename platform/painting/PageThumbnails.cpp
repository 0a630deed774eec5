/*
 * Makes a small square picture for each catalogue name, registers it in the asset store, and
 * repaints it in place when its page is saved. The install step takes the saved page or else the
 * outline. Later, show finds the same sprite by its path and shrinks the page into the texture it
 * already has, so holders of that sprite need no new one. Until install has added a name, show has
 * nothing of its own to repaint.
 */
#include "platform/painting/PageThumbnails.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/content/AssetStore.hpp"
#include "engine/render/Sprite.hpp"
#include "platform/painting/OutlineArt.hpp"
#include "platform/painting/PageStore.hpp"

namespace tw {

namespace {

// Used for both adding and looking up, so the two agree on the path.
std::string pathOf(std::string_view name) { return std::string(PageThumbnails::kPrefix) + std::string(name); }

// The thumbnail of one picture: its saved page shrunk, or else its outline.
std::unique_ptr<Texture2D> drawThumbnail(const std::filesystem::path& assetsRoot, const std::filesystem::path& pages,
                                         ImageSize pageSize, const std::string& name, int size) {
  if (!pages.empty())
    if (const auto saved = PageStore(pages).read(name, pageSize.width, pageSize.height)) {
      auto thumb = std::make_unique<Texture2D>(size, size, false, name);
      PageThumbnails::shrink(*saved, *thumb);
      return thumb;
    }
  return OutlineArt::render(assetsRoot, name, size, size);
}

}  // namespace

int PageThumbnails::install(AssetStore& store, const std::filesystem::path& pagesFolder, ImageSize pageSize, int size) {
  int added = 0;
  for (const std::string& name : OutlineArt::names()) {
    std::error_code ec;
    // A name without an SVG is skipped even when a saved page exists for it.
    if (!std::filesystem::is_regular_file(OutlineArt::file(store.root(), name), ec)) continue;  // no such picture
    auto tex = drawThumbnail(store.root(), pagesFolder, pageSize, name, size);
    if (!tex) continue;
    tex->setName(name);
    store.adopt(pathOf(name), std::make_unique<Sprite>(name, std::shared_ptr<Texture2D>(std::move(tex))));
    ++added;
  }
  return added;
}

void PageThumbnails::show(AssetStore& store, std::string_view name, const Texture2D& page) {
  Sprite* thumb = nullptr;
  try {
    thumb = dynamic_cast<Sprite*>(store.tryLoad(typeid(Sprite), pathOf(name)));
  } catch (const std::exception&) {
    return;  // not one of ours
  }
  if (!thumb || !thumb->texture()) return;
  shrink(page, *thumb->texture());
  thumb->texture()->Apply();
}

void PageThumbnails::shrink(const Texture2D& from, Texture2D& into) {
  const int fw = from.width(), fh = from.height(), tw = into.width(), th = into.height();
  // Cleared first, so the margins are transparent and nothing of an earlier thumbnail shows
  // through.
  std::fill(into.data().begin(), into.data().end(), std::uint8_t{0});
  if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) return;
  // The smaller ratio lets the whole page fit: 1024 x 512 into 160 x 160 gives 0.15625, so 160 x
  // 80 with 40 clear rows above and below. The clamp keeps a very thin page at least one pixel
  // wide.
  const double scale = std::min(static_cast<double>(tw) / fw, static_cast<double>(th) / fh);
  const int dw = std::clamp(static_cast<int>(std::lround(fw * scale)), 1, tw);
  const int dh = std::clamp(static_cast<int>(std::lround(fh * scale)), 1, th);
  const int ox = (tw - dw) / 2, oy = (th - dh) / 2;
  const std::uint8_t* src = from.data().data();
  std::uint8_t* dst = into.data().data();
  for (int y = 0; y < dh; ++y) {
    // The source rows under this row, y1 excluded. For 1024 into 160, row 0 takes 0 to 5, row 1
    // takes 6 to 11 and row 2 takes 12 to 18, with no gap or overlap. The max gives each row at
    // least one source row when the picture is being enlarged.
    const int y0 = y * fh / dh, y1 = std::max(y0 + 1, (y + 1) * fh / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = x * fw / dw, x1 = std::max(x0 + 1, (x + 1) * fw / dw);
      std::array<unsigned, 4> sum{};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = src + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(fw) + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4)
          for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += p[c];
      }
      const auto n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* q = dst + (static_cast<std::size_t>(y + oy) * static_cast<std::size_t>(tw) + (x + ox)) * 4;
      // Adding half the count rounds to nearest: a sum of 200 over 36 pixels gives 218 / 36 = 6,
      // where plain division would give 5.
      for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[static_cast<std::size_t>(c)] + n / 2) / n);
    }
  }
}

}  // namespace tw
