// The closed solids of the foam's balls: a latitude-longitude sphere with welded poles, and
// the cube's and the tetrahedron's corners turned about x, y and z as the GL turns them.
#include "mesh/ball_solids.h"

#include <cmath>
#include <numbers>

namespace glintara::mesh {
namespace {

using Vec = std::array<double, 3>;

// v turned as glRotatef(a, 1,0,0) · glRotatef(b, 0,1,0) · glRotatef(c, 0,0,1) turns it.
Vec Turn(Vec v, const std::array<float, 3>& degrees) {
  // Builds a closed triangle shell for each ball and appends it to one shared indexed solid.
  // AppendBallSolids picks the shape by kind: cubes and tetrahedrons pass corners and faces to
  // AppendShell, which rotates each corner with Turn, while other kinds go to AppendSphere, which
  // ignores the ball's angles. Both offset their indices by the number of positions already
  // present, so shells share no vertices even where balls overlap. Points are worked out about the
  // origin in scene units, then moved to the ball's centre and scaled to millimetres.
  const double k = std::numbers::pi / 180;
  // The z turn comes first because the last rotation in a GL matrix product acts first on the
  // point. With 90° about x and z, (1, 0, 0) goes to (0, 1, 0) and then (0, 0, 1); the reverse
  // order would stop at (0, 1, 0).
  const double cz = std::cos(degrees[2] * k), sz = std::sin(degrees[2] * k);
  v = {cz * v[0] - sz * v[1], sz * v[0] + cz * v[1], v[2]};
  const double cy = std::cos(degrees[1] * k), sy = std::sin(degrees[1] * k);
  v = {cy * v[0] + sy * v[2], v[1], -sy * v[0] + cy * v[2]};
  const double cx = std::cos(degrees[0] * k), sx = std::sin(degrees[0] * k);
  return {v[0], cx * v[1] - sx * v[2], sx * v[1] + cx * v[2]};
}

// A shell of given corners (unit-less, about 0) and faces (counter-clockwise from outside).
template <std::size_t N, std::size_t F>
void AppendShell(const FoamBall& ball, const std::array<Vec, N>& corners,
                 const std::array<std::array<std::uint32_t, 3>, F>& faces, double mmPerUnit, IndexedSolid& solid) {
  // Must be read before the corners are pushed, or the faces would point past them.
  const auto base = static_cast<std::uint32_t>(solid.positions.size());
  for (const Vec& corner : corners) {
    const Vec p = Turn(corner, ball.turn);
    solid.positions.push_back({(ball.centre[0] + p[0]) * mmPerUnit, (ball.centre[1] + p[1]) * mmPerUnit,
                               (ball.centre[2] + p[2]) * mmPerUnit});
  }
  for (const auto& f : faces) solid.triangles.push_back({base + f[0], base + f[1], base + f[2]});
}

void AppendSphere(const FoamBall& ball, int quality, double mmPerUnit, IndexedSolid& solid) {
  // Fewer than 3 slices or 2 stacks would enclose no volume. Quality 0 thus still gives 5 points
  // and 6 triangles, and quality 4 gives 14 and 24.
  const int slices = std::max(quality, 3), stacks = std::max(quality, 2);
  const auto base = static_cast<std::uint32_t>(solid.positions.size());
  const double r = ball.radius;
  auto put = [&](double x, double y, double z) {
    solid.positions.push_back({(ball.centre[0] + r * x) * mmPerUnit, (ball.centre[1] + r * y) * mmPerUnit,
                               (ball.centre[2] + r * z) * mmPerUnit});
  };
  put(0, 0, 1);  // north pole, then the rings from north to south, then the south pole
  for (int i = 1; i < stacks; ++i) {
    const double polar = std::numbers::pi * i / stacks;
    for (int j = 0; j < slices; ++j) {
      const double around = 2 * std::numbers::pi * j / slices;
      put(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar));
    }
  }
  put(0, 0, -1);
  // Rings count from 1, after the north pole. The modulo makes j = slices return to the ring's
  // first point, so the seam is welded instead of doubled.
  auto ring = [&](int i, int j) { return base + 1 + static_cast<std::uint32_t>((i - 1) * slices + (j % slices)); };
  const std::uint32_t south = base + 1 + static_cast<std::uint32_t>((stacks - 1) * slices);
  for (int j = 0; j < slices; ++j) {
    solid.triangles.push_back({base, ring(1, j), ring(1, j + 1)});
    // Quads between neighbouring rings, split in two; with 2 stacks there are none, and both pole
    // fans share the single ring.
    for (int i = 1; i + 1 < stacks; ++i) {
      solid.triangles.push_back({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1)});
      solid.triangles.push_back({ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
    }
    solid.triangles.push_back({ring(stacks - 1, j), south, ring(stacks - 1, j + 1)});
  }
}

}  // namespace

void AppendBallSolids(const std::vector<FoamBall>& balls, int kind, int quality, double mmPerUnit,
                      IndexedSolid& solid) {
  for (const FoamBall& ball : balls) {
    if (kind == 1) {
      // Half the cube's edge: radius 1.5 gives s = 1 and an edge of 2.
      const double s = ball.radius / 1.5;
      const std::array<Vec, 8> corners = {{{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                                           {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}}};
      // Two triangles per side: bottom, top, then the walls at -y, +x, +y and -x. Neighbouring
      // triangles run their common edge in opposite directions, which keeps the shell closed and
      // facing outwards.
      const std::array<std::array<std::uint32_t, 3>, 12> faces = {{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                                   {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                                                   {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}}};
      AppendShell(ball, corners, faces, mmPerUnit, solid);
    } else if (kind == 2) {
      // The picture's tetrahedron: base in the plane z = −m/3, apex on the z axis.
      const double f = 2.0 * ball.radius, h = f * std::sqrt(3.0) / 2, m = f * std::sqrt(2.0) / std::sqrt(3.0);
      // Here f is the edge, h the height of the base triangle and m that of the solid. Radius 1
      // gives f = 2 and m ≈ 1.633, so the base lies at z ≈ -0.544 and the apex at 1.089; the
      // ball's angles turn it about the origin between them.
      const std::array<Vec, 4> corners = {{{-f / 2, -h / 3, -m / 3}, {0, 2 * h / 3, -m / 3}, {f / 2, -h / 3, -m / 3},
                                           {0, 0, 2 * m / 3}}};
      const std::array<std::array<std::uint32_t, 3>, 4> faces = {{{0, 1, 2}, {0, 2, 3}, {1, 3, 2}, {0, 3, 1}}};
      AppendShell(ball, corners, faces, mmPerUnit, solid);
    } else {
      AppendSphere(ball, quality, mmPerUnit, solid);
    }
  }
}

}  // namespace glintara::mesh
