// The solid judge on meshes made by hand: a sound cube, two cubes crossing each other, a cube
// with a face missing and one turned inside out.
#include "support/closed_solid.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// The 12 triangles of the cube [x0, x0 + 1]³, wound counter-clockwise seen from outside, with
// their facets' normals.
std::vector<MeshTriangle> Cube(float x0, bool inward = false) {
  const std::array<std::array<int, 4>, 6> quads = {{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
  const std::array<std::array<float, 3>, 6> normals = {{{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}};
  auto corner = [&](int i, int q) {
    const float s = inward ? -1.0f : 1.0f;
    return MeshVertex{x0 + (i & 1), float((i >> 1) & 1), float((i >> 2) & 1) - 1, s * normals[q][0], s * normals[q][1],
                      s * normals[q][2]};
  };
  std::vector<MeshTriangle> triangles;
  for (int q = 0; q < 6; ++q) {
    const auto& v = quads[q];
    if (inward) {
      triangles.push_back({corner(v[0], q), corner(v[2], q), corner(v[1], q)});
      triangles.push_back({corner(v[0], q), corner(v[3], q), corner(v[2], q)});
    } else {
      triangles.push_back({corner(v[0], q), corner(v[1], q), corner(v[2], q)});
      triangles.push_back({corner(v[0], q), corner(v[2], q), corner(v[3], q)});
    }
  }
  return triangles;
}

TEST(ClosedSolidTest, JudgesMeshesMadeByHand) {
  std::vector<MeshTriangle> crossing = Cube(0);
  for (const MeshTriangle& t : Cube(0.5f)) crossing.push_back(t);
  std::vector<MeshTriangle> open = Cube(0);
  open.pop_back();
  const struct {
    const char* fault;  // part of the fault expected; empty: sound
    std::vector<MeshTriangle> triangles;
    const char* what;
  } rows[] = {
      {"", Cube(0), "a cube"},
      {"", [] { auto t = Cube(0); for (const MeshTriangle& u : Cube(2)) t.push_back(u); return t; }(), "two cubes apart"},
      {"pairs of triangles cross", crossing, "two cubes crossing"},
      {"edge", open, "a cube with a triangle missing"},
      {"volume", Cube(0, true), "a cube turned inside out"},
  };
  for (const auto& row : rows) {
    ListCapture capture;
    capture.triangles = row.triangles;
    const std::string fault = CheckClosedSolid(capture, -0.5).fault;
    EXPECT_EQ(*row.fault == 0, fault.empty()) << row.what << ": " << fault;
    EXPECT_NE(std::string::npos, fault.find(row.fault)) << row.what << ": " << fault;
  }
}

}  // namespace
}  // namespace glintara::test
