// The settings editor's slider law: slider positions 0 … 100 stand for values −50 … 50 on a
// quadratic scale (fine steps near the middle, coarse ones at the ends).
#pragma once

namespace glintara {

constexpr int kSliderMin = 0;
constexpr int kSliderMax = 100;

// The value a slider position stands for: (p − 50)² / 50, negative below 50.
// Positions outside 0 … 100 are taken at the nearest end.
double SliderValue(int position);

// The slider position for a box value: 50 + sign(v) · √|50 · v|, truncated toward zero, then
// limited to 0 … 100. A value that is not a number gives the middle, 50.
int SliderPosition(double value);

}  // namespace glintara
