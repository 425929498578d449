// TPicture: the scene of one picture and its frame, drawn with legacy OpenGL on whatever
// context and framebuffer are current; the window, the export and the command line all use it.
#pragma once

#include "render/accumulation.h"
#include "render/frame_capture.h"
#include "render/picture_input.h"
#include "render/render_status.h"
#include "scene/globj.h"

#include <functional>
#include <string>

namespace glintara {

class tglPlasmatic;
class tglTTString;
class tglTTfont;
struct LaidOutText;
class tglrecolorer;
class tgljumper;
class tglFoamFont;
class tglenhcol;
class tglString;
class TOffscreenTarget;
class TOutlineFontCache;

// Use: SetUpGL once per context, SetProjection for the target's size, Prepare whenever the
// scene's inputs change, then DrawFrame for every frame. All calls need the context current.
class TPicture {
 public:
  TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  // Frees the tree left by the last Prepare (the context it was built on must be current).
  ~TPicture();

  // The fixed GL state every frame relies on (depth test, culling, light 0, texture
  // environment, normals), the accumulation probe (at once for a window's framebuffer, before
  // the first sum for a framebuffer object), and the clear colour `background`.
  void SetUpGL(const TRGBA& background);
  // The 30° perspective for a target of width × height pixels and the viewport over all of
  // it. The composition depends only on the aspect; a side of 0 counts as 1.
  static void SetProjection(int width, int height);
  // The projection of one tile of a width × height picture: the tileWidth × tileHeight pixels
  // whose bottom-left pixel is (left, bottom), counted from the picture's bottom-left corner,
  // as the same perspective's sub-window (so tiles join without a seam), and the viewport
  // over the tile. The tile may reach past the picture's top and right edges.
  static void SetTileProjection(int width, int height, int left, int bottom, int tileWidth, int tileHeight);
  // Builds the scene of input.mode under a fresh root, after seeding the random generator
  // with input.seed. Throws glintara::Exception when a font cannot be made, among them a
  // vector font file in which no printable character draws ("<file>: no glyphs"; the scene
  // then holds what was built before, and the frame reports it incomplete).
  void Prepare(const TPictureInput& input);
  // What the last Prepare could not show as asked, for the user (as 'the vector font cannot
  // draw "€"'); empty when nothing. Every frame's report carries it.
  std::string warning;
  // Draws one frame of the prepared scene into the current draw buffer, glFinish included:
  // cleared to input.background (to transparent black with input.transparent) first.
  TFrameReport DrawFrame(const TPictureInput& input);
  // The draw buffer cleared as a frame of `input` starts, then `kept` (a frame read back
  // earlier, unless empty) drawn over the whole width × height pixels, stretched where its size
  // differs: a stopped or failed frame's place given back to the picture before it. The pixel
  // zoom is restored.
  static void DrawKeptFrame(const TPictureInput& input, const RawFrame& kept, int width, int height);
  // Returns once every command queued on the current context has been carried out.
  static void WaitUntilDrawn();
  // Frees the tree and clears the references into it.
  void FreeScene();

  // The scene tree. sceneRoot owns the whole tree (freed with Destroy() by the next Prepare
  // and by FreeScene); the references below borrow objects of the tree built by the last
  // prepare of their own mode.
  tglobj* sceneRoot = nullptr;
  tglPlasmatic* plasmaTexture = nullptr;   // outline mode
  tglTTString* outlineText = nullptr;
  tglrecolorer* textRecolorer = nullptr;
  tgljumper* textJumper = nullptr;
  tglFoamFont* foamFont = nullptr;         // foam mode
  tglenhcol* foamMaterial = nullptr;
  tglString* foamText = nullptr;
  TRGBA ballColor{0, 0, 0, 0};             // colour walked per ball by multicoloured foam
  // Called after each sample of an outline frame with the samples drawn so far (1 … total);
  // answering false stops the frame there: its report says stopped, and the draw buffer holds
  // part of the frame. Unset, every sample is drawn.
  std::function<bool(int drawn, int total)> onSample;
  TAccumBuffer accumBuffer;                // the frame's motion-blur sum, probed at GL set-up
  // Set by Prepare: what the user is told of the face, such as the substitute drawn for a
  // face not installed (SubstituteNote); empty when there is nothing to tell.
  std::string faceNote;
  // Borrowed, may be null: the multisampled offscreen target being drawn, whose samples are
  // resolved before each blurred sample is summed.
  const TOffscreenTarget* drawTarget = nullptr;
  // Borrowed, may be null: where the outline scene takes its font (kept between pictures)
  // instead of building one into the tree. It must live on this context and outlive the scene.
  TOutlineFontCache* fontCache = nullptr;

 private:
  tglTTfont* preparedFont_ = nullptr;  // borrowed: the outline text's font as Prepare made it
  Owned<tglTTfont> sizedFont_;         // the same face at another size's deviation; freed with the scene

  // The outline tree under sceneRoot (outline_scene.cpp).
  void BuildOutlineBranch(const TPictureInput& input);
  // The foam tree under sceneRoot (foam_scene.cpp).
  void BuildFoamBranch(const TPictureInput& input);
  // Colour and depth cleared, the colour to input's background.
  static void ClearToBackground(const TPictureInput& input);
  // The samples of an outline frame (outline_frame.cpp): N + 1 over the whole second, or
  // those of a moment or a frame's shutter (FrameSampling).
  void DrawOutlineSamples(const TPictureInput& input, TFrameReport& report);
  // With the deviation left to the size drawn (input.deviation 0), gives the outline text the
  // prepared face at half a pixel of input's size: the font Prepare made when that is its
  // deviation, else sizedFont_, made for it (a picture saved larger than the window, a window
  // resized since). The tree stays as it is. A font that cannot be made leaves the text's own.
  // `laid`: the text as the scene lays it out, which a fitted frame's zoom needs.
  void FollowDeviation(const TPictureInput& input, const LaidOutText* laid);
  // The text, jumper and recolourer as at the start of the second, animTime 0.
  void ResetOutlineAnimation(const TPictureInput& input);
  // The text moved and recoloured to `seconds` into the second, from where the last step left
  // it (or from the start, for an earlier moment); animTime is then that moment.
  void StepOutlineAnimationTo(const TPictureInput& input, double seconds);
};

}  // namespace glintara
