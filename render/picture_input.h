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
  std::string outlineFace;             // the outline font's face name (fontconfig)
  // An outline font file whose first face the outline text takes (a dropped file); fallback
  // faces are sought for outlineFace. "": the installed face of outlineFace.
  std::string outlineFontFile;
  bool kerning{};                      // "Kerning": the outline text kerned as the face says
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
  // The text's mesh (`--mesh`): the em height in millimetres, the depth in em, and the largest
  // distance of the mesh from the true outlines, in em.
  double meshHeight{};
  double meshDepth{};
  double meshDeviation{};
};

}  // namespace glintara
