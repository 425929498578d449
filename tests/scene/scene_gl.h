// What the scene library's GL tests share: a fixture that leaves the library's switch as it
// found it, a known material to start from, and comparisons of colours, vectors and materials.
#pragma once

#include "probes.h"
#include "scene/globj.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace glintara::test {

inline std::string Str(const TRGBA& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

inline void ExpectNear(const TRGBA& expected, const TRGBA& actual, const std::string& what) {
  const float e[4] = {expected.r, expected.g, expected.b, expected.a};
  const float a[4] = {actual.r, actual.g, actual.b, actual.a};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(e[i], a[i], 1e-6) << what << ": " << Str(expected) << " vs " << Str(actual);
}

inline void ExpectNear(const TVec3& expected, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(expected.x, x, 1e-5) << what;
  EXPECT_NEAR(expected.y, y, 1e-5) << what;
  EXPECT_NEAR(expected.z, z, 1e-5) << what;
}

// What a probe's geometry should see and what should stay in force after the draw: one
// table row's expectations.
struct MaterialExpectation {
  TRGBA ambient, diffuse, specular, emission;  // seen by the probe's DrawSelf
  float shininess;                             // seen by the probe's DrawSelf
  TRGBA specularAfter, emissionAfter;          // in force after the draw
};

inline void ExpectMaterial(const MaterialExpectation& expected, const Snapshot& seen, const std::string& what) {
  ExpectNear(expected.ambient, seen.ambient, what + " ambient");
  ExpectNear(expected.diffuse, seen.diffuse, what + " diffuse");
  ExpectNear(expected.specular, seen.specular, what + " specular");
  ExpectNear(expected.emission, seen.emission, what + " emission");
  EXPECT_FLOAT_EQ(expected.shininess, seen.shininess) << what;
  ExpectNear(expected.specularAfter, MaterialNow(GL_SPECULAR), what + " specular after");
  ExpectNear(expected.emissionAfter, MaterialNow(GL_EMISSION), what + " emission after");
}

// A GL test that leaves the library's switch as it found it.
class SceneGLTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    savedSwitch = resetSpecularAfterDraw;
  }
  void TearDown() override {
    resetSpecularAfterDraw = savedSwitch;
    GLTest::TearDown();
  }
  bool savedSwitch = false;
};

// A material unlike both GL's initial one and the library's defaults, set before a test draws.
constexpr TRGBA kAmbientBefore{0.1f, 0.2f, 0.3f, 1};
constexpr TRGBA kDiffuseBefore{0.4f, 0.5f, 0.6f, 1};
constexpr TRGBA kSpecularBefore{0.5f, 0.5f, 0.5f, 1};
constexpr TRGBA kEmissionBefore{0.25f, 0.25f, 0.25f, 1};
constexpr float kShininessBefore = 7;

inline void PresetMaterial() {
  SendMaterial(GL_AMBIENT, kAmbientBefore);
  SendMaterial(GL_DIFFUSE, kDiffuseBefore);
  SendMaterial(GL_SPECULAR, kSpecularBefore);
  SendMaterial(GL_EMISSION, kEmissionBefore);
  glMaterialf(materialFace, GL_SHININESS, kShininessBefore);
}

}  // namespace glintara::test
