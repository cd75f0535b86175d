#include "frontend/core/graphs/graphs_common.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelkaro::graphs {

Rgb curveColour(int number) {
  // Every colour stands out on the white picture: the light ones of the
  // usual 16-colour table (yellow, lime, aqua, silver ...) are replaced by
  // darker, still distinct ones.
  static constexpr std::array<Rgb, 22> kColours = {
      0x000000,  // black
      0x0000FF,  // blue
      0x008000,  // green
      0xFF0000,  // red
      0x800080,  // purple
      0xC08000,  // dark amber (instead of yellow)
      0x008080,  // teal
      0x808080,  // grey
      0x000080,  // navy
      0x808000,  // olive
      0x00A000,  // medium green (instead of lime)
      0x800000,  // maroon
      0xFF00FF,  // fuchsia
      0x0090C0,  // cerulean (instead of aqua)
      0xA0522D,  // sienna (instead of silver)
      0x4682B4,  // steel blue (instead of sky blue)
      0xC71585,  // violet red (instead of a second grey)
      0xD2691E,  // chocolate (instead of silver)
      0x505050,  // dark grey
      0x6B8E23,  // olive drab (instead of money green)
      0xFF0000,  // red
      0x0000FF,  // blue
  };
  if (number < 0 || number >= static_cast<int>(kColours.size())) return kBlack;
  return kColours[static_cast<std::size_t>(number)];
}

int truncPixel(double v) {
  constexpr double kLimit = 1e9;
  if (std::isnan(v)) return 0;
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(std::trunc(v));
}

long long truncScale(double v) {
  constexpr double kLimit = 1e15;
  if (std::isnan(v)) return 0;
  return static_cast<long long>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

}  // namespace pelkaro::graphs
