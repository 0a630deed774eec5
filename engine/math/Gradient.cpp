/*
 * Evaluates colour and alpha as two separate key tracks and joins them. SetKeys leaves both tracks
 * sorted and non-empty, which sample needs.
 */
#include "engine/math/Gradient.hpp"

#include <algorithm>

#include "engine/math/Mathf.hpp"

namespace tw {

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
  // An empty track becomes a single white or fully opaque key, so front() and back() stay valid.
  colors_ = colors.empty() ? std::vector<GradientColorKey>{{Color::white(), 0.0f}} : std::move(colors);
  alphas_ = alphas.empty() ? std::vector<GradientAlphaKey>{{1.0f, 0.0f}} : std::move(alphas);
}

namespace {
template <class Key, class Get>
auto sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      // Fixed mode takes the key at the end of the interval: with keys at 0 and 1, t = 0.3 gives
      // the key at 1.
      if (mode == Gradient::Mode::Fixed) return get(keys[i]);
      const float span = keys[i].time - keys[i - 1].time;
      // With keys at 0 and 0.5, t = 0.25 is halfway, so f is 0.5.
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = sample(colors_, t, mode, [](const GradientColorKey& k) { return k.color; });
  // Replaces whatever alpha the colour keys carried.
  c.a = sample(alphas_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace tw
