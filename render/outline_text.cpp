// The outline text's layout, deviation and framing from the picture's input: the deviation
// follows the size an em takes on the picture, which the fitted frame's zoom scales.
#include "render/outline_text.h"

#include "fonts/text_shaper.h"
#include "fonts/unicode_text.h"
#include "render/parameters.h"

#include <algorithm>
#include <cmath>

namespace glintara {

TextLayout OutlineTextLayout(const TPictureInput& input) {
  TextLayout layout;
  layout.align = input.align == alignCenter  ? TextAlign::center
                 : input.align == alignRight ? TextAlign::right
                                             : TextAlign::left;
  layout.lineSpacing = input.lineSpacing;
  layout.letterSpacing = input.letterSpacing;
  return layout;
}

std::string OutlineFaceQuery(const TPictureInput& input) {
  if (input.fontFile.empty()) return input.outlineFace;
  // The lookup reads a query holding a '/' as a path.
  std::string query = input.fontFile.find('/') == std::string::npos ? "./" + input.fontFile : input.fontFile;
  if (input.faceIndex > 0) query += "#" + std::to_string(input.faceIndex);
  return query;
}

FaceFile OutlineFace(const TPictureInput& input) {
  FaceFile face = ResolveFace(OutlineFaceQuery(input));
  if (!input.fontVariations.empty()) face.variations = input.fontVariations;
  return face;
}

bool FaceAskedFor(const TPictureInput& input) {
  return !input.fontFile.empty() || input.outlineFace != Parameter("font").defaultValue.text;
}

// Samples of the second the fitted frame covers, less one.
constexpr int kFitPoses = 100;

TFramedText OutlineFramedText(const TPictureInput& input, const LaidOutText& laid) {
  const TSceneSettings& s = input.settings;
  TFramedText framed;
  for (const TextBox& ink : laid.glyphInk) {
    framed.boxes.push_back({TVec3{ink.x0, ink.y0, -input.depth}, TVec3{ink.x1, ink.y1, 0}});
  }
  framed.scale = s.letterScale;
  // The position moves the text within the fitted frame: the frame is fitted without it. The
  // poses are 101 moments of the whole second, whatever this frame's subdivisions, so a still
  // at a moment and every frame of an animation share one frame (the motion between two of
  // them is far within the margin).
  framed.poses = OutlinePoses(TVec3{0, 0, 0}, s.moveVector, s.rotationVector, s.jumpVector, kFitPoses);
  framed.rootZ = kRootZ;
  framed.view = input.view;
  return framed;
}

float OutlineDeviation(const TPictureInput& input, const LaidOutText* laid) {
  if (input.deviation > 0) return input.deviation;
  // Pixels per em where the text stands: the perspective's scale at the root's distance, the
  // letter scale's larger side, and the fitted frame's zoom.
  const double f = 1 / std::tan(15.0 * 3.14159265358979323846 / 180);
  const TVec3& scale = input.settings.letterScale;
  double pixelsPerEm = std::max(std::abs(scale.x), std::abs(scale.y)) * f / -kRootZ * std::max(input.height, 1) / 2;
  if (input.frame == frameFit) {
    LaidOutText own;
    if (laid == nullptr) {
      TextShaper shaper(OutlineFace(input), OutlineFaceQuery(input));
      shaper.hanLanguage = input.lang;
      own = LayOutText(shaper, ComposedUtf16(input.text), input.kerning, OutlineTextLayout(input));
      laid = &own;
    }
    pixelsPerEm *= FitMatrix(OutlineFramedText(input, *laid), input.width, input.height, input.margin)[0];
  }
  if (!(pixelsPerEm > 0) || !std::isfinite(pixelsPerEm)) return kCoarsestDeviation;
  return static_cast<float>(std::clamp(0.5 / pixelsPerEm, double{kFinestDeviation}, double{kCoarsestDeviation}));
}

}  // namespace glintara
