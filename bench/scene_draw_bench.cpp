// Cost of one pass over a scene tree against the same GL calls issued by hand, both on one
// GLX window of the private Xvfb: what the traversal itself adds per node.
#include "scene/globj.h"

#include "support/gl_fixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace glintara {
namespace {

constexpr int kNodes = 256;  // children of the root, each coloured and turned

// The tree: a root at (0, 0, −15) with kNodes coloured children turned about x and z.
Owned<tglobj> BuildTree() {
  Owned<tglobj> root(new tglobj(0, 0, 0, -15));
  for (int i = 0; i < kNodes; ++i) {
    auto* node = new tglobj(static_cast<ItemId>(i + 1), i * 0.01f, 0, 0);
    node->SetRotation(10, 0, 20);
    node->SetColor(0.2f, 0.8f, 0.2f, 1);
    root->Add(node);
  }
  return root;
}

// The calls one pass of that tree makes, with the switch at its start-up value.
void DrawByHand() {
  const GLfloat colour[4] = {0.2f, 0.8f, 0.2f, 1};
  const GLfloat none[4] = {0, 0, 0, 1};
  glPushMatrix();
  glTranslatef(0, 0, -15);
  for (int i = kNodes - 1; i >= 0; --i) {
    glPushMatrix();
    glTranslatef(i * 0.01f, 0, 0);
    glRotatef(10, 1, 0, 0);
    glRotatef(20, 0, 0, 1);
    glMaterialfv(GL_FRONT, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, none);
    glPopMatrix();
  }
  glPopMatrix();
}

void BM_ScenePass(benchmark::State& state) {
  test::GLWindow window(64, 64);
  window.MakeCurrent();
  const bool byHand = state.range(0) == 0;
  Owned<tglobj> root = BuildTree();
  for (auto _ : state) {
    if (byHand) {
      DrawByHand();
    } else {
      root->Draw();
    }
  }
  glFinish();
  state.SetItemsProcessed(state.iterations() * kNodes);
  state.SetLabel(byHand ? "by hand" : "tree");
}
BENCHMARK(BM_ScenePass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintara
