// The test harness itself: the private display, a context with an accumulation buffer, and
// read-backs of what was drawn.
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

using HarnessTest = GLTest;

TEST_F(HarnessTest, ContextHasAccumulationBufferAndReadsBackClears) {
  EXPECT_GE(window->AccumRedBits(), 16);
  const struct {
    RGBA8 expected;
    float r, g, b;
  } rows[] = {
      {{255, 0, 0, 255}, 1, 0, 0},
      {{0, 0, 255, 255}, 0, 0, 1},
      {{128, 128, 128, 255}, 0.5f, 0.5f, 0.5f},
  };
  for (const auto& row : rows) {
    glClearColor(row.r, row.g, row.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(row.expected, Pixel(kWidth / 2, kHeight / 2));
  }
  SavePNG("harness_clear.png");
}

}  // namespace
}  // namespace glintara::test
