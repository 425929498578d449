// Scene preparation, the part every mode shares: a fresh random seed, the old tree freed with
// the references into it, a new root; then the branch of the active page.
#include "app/form1.h"

#include "render/mode_defaults.h"
#include "scene/random.h"

namespace glintara {
namespace {

constexpr float kRootZ = -15.0f;  // the root sits this far in front of the eye

}  // namespace

void TForm1::GLPanel1GLPrep(wxObject*) {
  Randomize();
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
  if (sceneRoot != nullptr) {
    tglobj* old = sceneRoot;
    sceneRoot = nullptr;
    old->Destroy();
  }
  sceneRoot = new tglobj(0, 0, 0, kRootZ);
  const int page = PageControl1->GetSelection();
  if (page == kOutlinePage) BuildOutlineBranch();
  if (page == kFoamPage) BuildFoamBranch();
}

}  // namespace glintara
