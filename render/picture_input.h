// Everything one picture depends on, gathered in one plain value: the mode, the text, the
// seven settings rows, fonts, sampling, foam options, background, view, seed and size.
#pragma once

#include "fonts/bevel_style.h"
#include "image/animation_options.h"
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

// The defaults are the program's at start, each from its row of the parameter table
// (render/parameters.h): the outline mode's picture at the drawing area's size of the default
// window.
struct TPictureInput {
  TPictureInput();

  int mode{};                          // kOutlinePage, kFoamPage or kBackgroundPage
  std::string text;                    // UTF-8
  TSceneSettings settings;             // the rows in the mode's meanings
  std::string outlineFace;             // the outline font's face query (ResolveFace)
  // A font file read directly instead (face faceIndex of a collection); empty: outlineFace.
  std::string fontFile;
  int faceIndex{};
  // A variable face's axes, "wght=700,wdth=80", in the outlines and the shaping alike; empty:
  // the face's own (or its named instance's).
  std::string fontVariations;
  // The fontconfig language Han characters the face lacks are drawn in ("zh-cn", "zh-tw",
  // "ja", "ko"); empty: the user's locale's, else "zh-cn".
  std::string lang;
  bool kerning{};                      // "Kerning": the outline text kerned as the face says
  // Outline text's lines: alignment, baseline distance (a multiple of the face's line height;
  // 0: one em) and letter spacing (em added to each advance, may be negative).
  int align{};                         // TTextAlign
  float lineSpacing{};
  float letterSpacing{};
  int material{};                      // TMaterial
  float depth{};                       // of the outline letters, em
  // Largest distance of the outline letters' polygons from their true curves, em; 0: half a
  // pixel at the size drawn, between kCoarsestDeviation and kFinestDeviation (outline_text.h).
  float deviation{};
  // frameFit: the text's whole second of motion (every sample, the view turned, the letter
  // scale) is fitted into the picture, centred, `margin` (a fraction of the shorter side) kept
  // clear on every side; the position then moves the text within that frame.
  int frame{};                         // TFrameMode
  float margin{};
  BevelStyle bevel;                    // of the outline letters' edges (its rows: bevel …)
  std::string foamFontFile;            // the vector font, as FindDataFile looks it up
  // Outline frame.
  int subdivisions{};                  // N: the frame has N + 1 samples
  bool accumulate{};                   // "Accum": samples summed with weights (motion blur)
  int scheme{};                        // "Accum attenuation", read only when accumulating
  float firstWeight{};                 // already clamped (ClampFirstWeight)
  // The moment shown, seconds into the scene's second (0 … 1; 1 is its end, and a frame's
  // samples past it wrap to its start). Negative: the whole second in one picture, the N + 1
  // samples above. Otherwise a still (frameInterval 0: one sharp sample at time) or a frame
  // of an animation.
  double time{};
  // Seconds between the frames of an animation (1 / fps); 0: a still at `time`. Set by
  // FrameInput, not a setting of its own.
  double frameInterval = 0;
  // A frame's motion blur: its `subdivisions` samples spread over this fraction of the frame
  // interval from `time` on, summed with the weights of `scheme`. 0: all at `time` (sharp;
  // with more than one sample, antialiased by their jitter alone). 0 … 1.
  double shutter{};
  // Foam scene.
  int ballsPerUnit{};
  int ballQuality{};
  int kind{};                          // TBallKind
  bool multicolored{};
  // Every mode.
  TRGBA background;                    // the clear colour (alpha unused)
  TVec3 view;                          // degrees about x, y, z applied to the scene's root
  std::uint32_t seed{};                // of the random generator, set at scene preparation
  // Smooth edges: offscreen pictures are drawn multisampled, and each blurred sample carries a
  // sub-pixel jitter. Off, the picture is drawn as with one sample per pixel.
  bool antialias{};
  // Offscreen pictures only: the background becomes transparent (alpha 0), the letters keep
  // their colours, and edges and blurred trails are partly transparent (straight alpha).
  bool transparent{};
  int width{};                         // target size, pixels (the default drawing area)
  int height{};
  TAnimationOptions animation;         // how an animation of the picture is encoded
  double duration{};                   // an animation's length, seconds (> 0); frames: fps · duration
  bool quiet{};                        // the command line shows no progress on its terminal
  // The text's mesh (`--mesh`): the em height in millimetres, the depth in em, and the largest
  // distance of the mesh from the true outlines, in em.
  double meshHeight{};
  double meshDepth{};
  double meshDeviation{};
};

}  // namespace glintara
