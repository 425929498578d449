// The foam picture's balls as `glintara --mesh --mode foam` writes them: one closed shell per
// ball, each where the picture's foam font draws that ball and of its radius, for every shape.
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "render/ball_shapes.h"
#include "render/data_files.h"
#include "scene/random.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

struct Ball {
  TVec3 centre;
  float radius;
};

// The balls the foam scene's font draws for the text with the foam mode's defaults (deviation
// 0.05, radii 0.08 … 0.13, 10 balls per unit, letter scale 1.5), the generator seeded with 1;
// turned: each ball is then turned at random as the cubes and tetrahedrons are (three draws).
std::vector<Ball> PictureBalls(const std::string& text, bool turned) {
  std::vector<Ball> balls;
  Owned<tglFoamFont> font(new tglFoamFont(1, FindDataFile("electro.fnt")));
  font->ballsPerUnit = 10;
  font->minRadius = 0.08f;
  font->maxRadius = 0.13f;
  font->deviation = {0.05f, 0.05f, 0.05f};
  font->onDrawBall = [&balls, turned](const TVec3& p, float r) {
    balls.push_back({p, r});
    if (turned) RandomBallTurn();
  };
  Owned<tglString> string(tglString::Create(2, 0, 0, 0, "", font.get()));
  string->text = text;
  string->scale.x = string->scale.y = 1.5f;
  RandSeed(1);
  string->Rebuild();
  return balls;
}

// Each connected piece of an OBJ (vertices joined by its faces) in the order of its first
// vertex: the mean of its vertices and their distances from it, and whether every edge of it
// is met once each way.
struct Shell {
  std::array<double, 3> mean{};
  double nearest = 1e30, farthest = 0;
  bool closed = true;
};
std::vector<Shell> ObjShells(const fs::path& path) {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<std::size_t, 3>> faces;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "v") {
      std::array<double, 3> p{};
      s >> p[0] >> p[1] >> p[2];
      points.push_back(p);
    } else if (kind == "f") {
      std::array<std::size_t, 3> f{};
      for (auto& v : f) {
        std::string corner;
        s >> corner;
        v = std::stoul(corner.substr(0, corner.find('/'))) - 1;
      }
      faces.push_back(f);
    }
  }
  std::vector<std::size_t> parent(points.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto root = [&](std::size_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& f : faces) parent[root(f[1])] = root(f[0]), parent[root(f[2])] = root(f[0]);
  std::map<std::size_t, std::size_t> shellOf;  // root → shell, in order of first vertex
  std::vector<std::vector<std::size_t>> members;
  for (std::size_t v = 0; v < points.size(); ++v) {
    auto [at, isNew] = shellOf.try_emplace(root(v), members.size());
    if (isNew) members.emplace_back();
    members[at->second].push_back(v);
  }
  std::vector<Shell> shells(members.size());
  std::map<std::pair<std::size_t, std::size_t>, int> edges;
  for (const auto& f : faces) {
    for (int k = 0; k < 3; ++k) ++edges[{f[k], f[(k + 1) % 3]}];
  }
  for (const auto& [e, uses] : edges) {
    const auto back = edges.find({e.second, e.first});
    if (uses != 1 || back == edges.end() || back->second != 1) shells[shellOf[root(e.first)]].closed = false;
  }
  for (std::size_t s = 0; s < members.size(); ++s) {
    for (const std::size_t v : members[s]) {
      for (int i = 0; i < 3; ++i) shells[s].mean[i] += points[v][i] / members[s].size();
    }
    for (const std::size_t v : members[s]) {
      const double d = std::hypot(points[v][0] - shells[s].mean[0], points[v][1] - shells[s].mean[1],
                                  points[v][2] - shells[s].mean[2]);
      shells[s].nearest = std::min(shells[s].nearest, d);
      shells[s].farthest = std::max(shells[s].farthest, d);
    }
  }
  return shells;
}

class FoamMeshTest : public GLTest {};

TEST_F(FoamMeshTest, EveryBallIsAClosedShellWhereThePictureDrawsIt) {
  constexpr double kMmPerUnit = 10;
  const fs::path dir = fs::temp_directory_path() / ("glintara-foam-mesh-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // kind, and a vertex's distance from its shell's centre per unit of the ball's radius
  const struct {
    const char* kind;
    double nearest, farthest;
  } rows[] = {{"balls", 1, 1}, {"cubes", std::sqrt(3.0) / 1.5, std::sqrt(3.0) / 1.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    const fs::path file = dir / "foam.obj";
    const std::string command = "env -u DISPLAY '" GLINTARA_APP_PATH "' --mesh '" + file.string() +
                                "' --mode foam --text Foam --kind " + row.kind;
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::vector<Ball> balls = PictureBalls("Foam", std::string(row.kind) != "balls");
    ASSERT_GT(balls.size(), 10u);
    const std::vector<Shell> shells = ObjShells(file);
    ASSERT_EQ(balls.size(), shells.size());
    for (std::size_t b = 0; b < balls.size(); ++b) {
      SCOPED_TRACE("ball " + std::to_string(b));
      EXPECT_TRUE(shells[b].closed);
      EXPECT_NEAR(balls[b].centre.x * kMmPerUnit, shells[b].mean[0], 1e-4);
      EXPECT_NEAR(balls[b].centre.y * kMmPerUnit, shells[b].mean[1], 1e-4);
      EXPECT_NEAR(balls[b].centre.z * kMmPerUnit, shells[b].mean[2], 1e-4);
      EXPECT_NEAR(row.nearest * balls[b].radius * kMmPerUnit, shells[b].nearest, 1e-4);
      EXPECT_NEAR(row.farthest * balls[b].radius * kMmPerUnit, shells[b].farthest, 1e-4);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glintara::test
