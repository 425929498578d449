// Everything one picture depends on, gathered in one plain value: the mode, the text, the
// seven settings rows, fonts, sampling, foam options, background, view, seed and size.
#pragma once

#include "render/accum_weights.h"
#include "render/mode_defaults.h"
#include "render/scene_settings.h"
#include "scene/globj.h"
#include "scene/vect3d.h"

#include <cstdint>
#include <string>

namespace glintara {

// Where the picture puts the text: as the scene places it, or fitted to the picture.
enum TFrameMode : int { frameScene = 0, frameFit = 1 };
// How the outline text's lines stand against each other (see TextAlign).
enum TTextAlign : int { alignLeft = 0, alignCenter = 1, alignRight = 2 };
// The outline letters' material: the plasma texture tinted by the colours, or the object
// colour alone, lit so that a face turned to the light shows exactly that colour.
enum TMaterial : int { materialPlasma = 0, materialPlain = 1 };

// The shapes the foam mode draws for its balls (the "Kind" group's order).
enum TBallKind : int { ballKindBalls = 0, ballKindCubes = 1, ballKindTetrahedrons = 2 };

// The defaults are the program's at start: the outline mode's picture at the drawing area's
// size of the default window.
struct TPictureInput {
  int mode = kOutlinePage;             // kOutlinePage, kFoamPage or kBackgroundPage
  std::string text = "Glintara";       // UTF-8
  TSceneSettings settings;             // the rows in the mode's meanings
  std::string outlineFace = "Comic Sans MS";  // the outline font's face query (ResolveFace)
  // A font file read directly instead (face faceIndex of a collection); empty: outlineFace.
  std::string fontFile;
  int faceIndex = 0;
  // A variable face's axes, "wght=700,wdth=80", in the outlines and the shaping alike; empty:
  // the face's own (or its named instance's).
  std::string fontVariations;
  // The fontconfig language Han characters the face lacks are drawn in ("zh-cn", "zh-tw",
  // "ja", "ko"); empty: the user's locale's, else "zh-cn".
  std::string lang;
  bool kerning = true;                 // "Kerning": the outline text kerned as the face says
  // Outline text's lines: alignment, baseline distance (a multiple of the face's line height;
  // 0: one em) and letter spacing (em added to each advance, may be negative).
  int align = alignLeft;               // TTextAlign
  float lineSpacing = 0;
  float letterSpacing = 0;
  int material = materialPlasma;       // TMaterial
  float depth = 0.07f;                 // of the outline letters, em
  // Largest distance of the outline letters' polygons from their true curves, em; 0: half a
  // pixel at the size drawn, between 0.05 em and the finest the lists' memory bound allows.
  float deviation = 0.05f;
  // frameFit: the text's whole second of motion (every sample, the view turned, the letter
  // scale) is fitted into the picture, centred, `margin` (a fraction of the shorter side) kept
  // clear on every side; the position then moves the text within that frame.
  int frame = frameScene;              // TFrameMode
  float margin = 0.06f;
  std::string foamFontFile = "electro.fnt";   // the vector font, as FindDataFile looks it up
  // Outline frame.
  int subdivisions = 20;               // N: the frame has N + 1 samples; 1 … 1000
  bool accumulate = false;             // "Accum": samples summed with weights (motion blur)
  int scheme = accumNone;              // "Accum attenuation", read only when accumulating
  float firstWeight = 0.25f;           // already clamped (ClampFirstWeight)
  // Foam scene.
  int ballsPerUnit = 10;               // 1 … 200
  int ballQuality = 8;                 // 2 … 40
  int kind = ballKindBalls;            // TBallKind
  bool multicolored = false;
  // Every mode.
  TRGBA background{0, 0, 0, 1};        // the clear colour (alpha unused)
  TVec3 view{0, -10, 0};               // degrees about x, y, z applied to the scene's root
  std::uint32_t seed = 1;              // of the random generator, set at scene preparation
  // Smooth edges: offscreen pictures are drawn multisampled, and each blurred sample carries a
  // sub-pixel jitter. Off, the picture is drawn as with one sample per pixel.
  bool antialias = true;
  // Offscreen pictures only: the background becomes transparent (alpha 0), the letters keep
  // their colours, and edges and blurred trails are partly transparent (straight alpha).
  bool transparent = false;
  int width = 320;                     // target size, pixels (the default drawing area)
  int height = 428;
};

}  // namespace glintara
