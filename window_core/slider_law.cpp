// The quadratic slider law of the settings editor and its truncating inverse, limited to the
// slider's range.
#include "window_core/slider_law.h"

#include <algorithm>
#include <cmath>

namespace glintara {

double SliderValue(int position) {
  const int a = std::clamp(position, kSliderMin, kSliderMax) - 50;
  const double v = static_cast<double>(a) * a / 50.0;
  return a < 0 ? -v : v;
}

int SliderPosition(double value) {
  if (std::isnan(value)) return 50;
  const double sign = value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
  const double position = std::trunc(50.0 + sign * std::sqrt(std::fabs(50.0 * value)));
  return static_cast<int>(std::clamp(position, static_cast<double>(kSliderMin), static_cast<double>(kSliderMax)));
}

}  // namespace glintara
