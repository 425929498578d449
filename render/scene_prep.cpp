// Scene preparation, the part every mode shares: the random generator seeded, the old tree
// freed with the references into it, a new root; then the branch of the input's mode.
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "render/text_framing.h"
#include "scene/random.h"

namespace glintara {

TPicture::TPicture() = default;
TPicture::~TPicture() { FreeScene(); }

void TPicture::FreeScene() {
  // The borrowed references go with the tree they point into. A branch sets each one only
  // once its object stands in the new tree, so a prepare that fails part-way leaves the
  // missing ones unset, and the frame skips whatever needs them.
  plasmaTexture = nullptr;
  outlineText = nullptr;
  textRecolorer = nullptr;
  textJumper = nullptr;
  foamFont = nullptr;
  foamMaterial = nullptr;
  foamText = nullptr;
  preparedFont_ = nullptr;
  sizedFont_.reset();
  if (sceneRoot != nullptr) {
    tglobj* old = sceneRoot;
    sceneRoot = nullptr;
    old->Destroy();
  }
}

void TPicture::Prepare(const TPictureInput& input) {
  RandSeed(input.seed);
  FreeScene();
  faceNote.clear();
  warning.clear();
  sceneRoot = new tglobj(0, 0, 0, kRootZ);
  if (input.mode == kOutlinePage) BuildOutlineBranch(input);
  if (input.mode == kFoamPage) BuildFoamBranch(input);
}

}  // namespace glintara
