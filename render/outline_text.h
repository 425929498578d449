// The outline text's settings as the fonts and the framing take them: its layout, the chord
// deviation its letters need at the picture's size, and what the fitted frame fits.
#pragma once

#include "fonts/text_layout.h"
#include "render/picture_input.h"
#include "render/text_framing.h"

namespace glintara {

// Coarsest and finest chord deviations, em, the picture's size may ask for. The finest bounds
// one text's lists: a curve's chords grow as 1/√deviation, so at 0.0002 em a glyph has at most
// about 16 times the points it has at 0.05 em: the 256 code lists of a Latin face then take
// about 6 MB of GL memory, the cache of shaped glyphs at most about 50 MB. A fitted 4K picture
// of one letter needs about that.
constexpr float kCoarsestDeviation = 0.05f;
constexpr float kFinestDeviation = 0.0002f;

TextLayout OutlineTextLayout(const TPictureInput& input);

// The face query of the input (outlineFace, or fontFile with its face index) and the face it
// finds, with the input's variations.
std::string OutlineFaceQuery(const TPictureInput& input);
FaceFile OutlineFace(const TPictureInput& input);

// Whether the user chose the face (another than the table's default, or a file): only then is
// its substitute worth a word.
bool FaceAskedFor(const TPictureInput& input);

// What the fitted frame fits of the outline text laid out as `laid`: the box of each glyph's
// ink in em before the letter scale, front at z = 0, back at z = -input.depth, over the poses of
// the frame's samples.
TFramedText OutlineFramedText(const TPictureInput& input, const LaidOutText& laid);

// input.deviation when set (> 0); otherwise half a pixel at the size the letters are drawn in
// the picture (fitted or placed by the scene) within kFinestDeviation … kCoarsestDeviation.
// `laid`, when given, is the text as the scene lays it out (a fitted frame needs it); without
// it the text is laid out here, with a shaper of its own.
float OutlineDeviation(const TPictureInput& input, const LaidOutText* laid = nullptr);

}  // namespace glintara
