// Fitting the text's box to the picture: every corner of the box at every pose taken through
// the scene's transforms to the eye, projected, and the projected bounds zoomed to the picture.
#include "render/text_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glintara {
namespace {

constexpr double kHalfFieldOfView = 15.0;  // degrees: half the perspective's vertical 30°
constexpr double kPi = 3.14159265358979323846;

// A 4 × 4 affine transform, row-major, applied to column vectors.
struct Affine {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  Affine Then(const Affine& inner) const {  // this · inner
    Affine r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j)
        r.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j] + (j == 3 ? m[i][3] : 0);
    return r;
  }
  void Apply(const double p[3], double out[3]) const {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
  }
};

Affine Translation(const TVec3& t) {
  Affine a;
  a.m[0][3] = t.x, a.m[1][3] = t.y, a.m[2][3] = t.z;
  return a;
}

// Rotation by `degrees` about axis 0, 1 or 2, as glRotatef turns.
Affine Rotation(int axis, double degrees) {
  Affine a;
  const double r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  a.m[i][i] = c, a.m[i][j] = -s, a.m[j][i] = s, a.m[j][j] = c;
  return a;
}

// The transform a scene object opens: translate, then turn about x, y and z.
Affine ObjectTransform(const TVec3& position, const TVec3& angles) {
  return Translation(position).Then(Rotation(0, angles.x)).Then(Rotation(1, angles.y)).Then(Rotation(2, angles.z));
}

}  // namespace

std::vector<TTextPose> OutlinePoses(const TVec3& start, const TVec3& move, const TVec3& turn, const TVec3& jump, int n) {
  std::vector<TTextPose> poses;
  n = std::max(n, 1);
  for (int i = 0; i <= n; ++i) {
    const float b = static_cast<float>(i) / static_cast<float>(n), hop = 4 * b * (1 - b);
    poses.push_back({TVec3{start.x + move.x * b + jump.x * hop, start.y + move.y * b + jump.y * hop,
                           start.z + move.z * b + jump.z * hop},
                     TVec3{turn.x * b, turn.y * b, turn.z * b}});
  }
  return poses;
}

std::array<double, 16> FitMatrix(const TFramedText& text, int width, int height, float margin) {
  std::array<double, 16> e{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (text.boxes.empty() || text.poses.empty() || width <= 0 || height <= 0) return e;
  const double f = 1 / std::tan(kHalfFieldOfView * kPi / 180);
  const double aspect = static_cast<double>(width) / height;
  const Affine root = ObjectTransform({0, 0, text.rootZ}, text.view);
  Affine scale;
  scale.m[0][0] = text.scale.x, scale.m[1][1] = text.scale.y, scale.m[2][2] = text.scale.z;
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const TTextPose& pose : text.poses) {
    const Affine toEye = root.Then(ObjectTransform(pose.position, pose.rotation)).Then(scale);
    for (const TBox3& box : text.boxes) {
      if (box.min.x > box.max.x) continue;
      for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z};
        double eye[3];
        toEye.Apply(p, eye);
        if (eye[2] > -1e-6) continue;  // at or behind the eye: no place on the picture
        const double x = f / aspect * eye[0] / -eye[2], y = f * eye[1] / -eye[2];
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  if (x0 > x1) return e;
  // Pixels the bounds span, and those the margin leaves.
  const double spanX = (x1 - x0) / 2 * width, spanY = (y1 - y0) / 2 * height;
  const double clear = std::clamp(static_cast<double>(margin), 0.0, 0.49) * std::min(width, height);
  const double roomX = width - 2 * clear, roomY = height - 2 * clear;
  double k = std::numeric_limits<double>::max();
  if (spanX > 0) k = std::min(k, roomX / spanX);
  if (spanY > 0) k = std::min(k, roomY / spanY);
  if (k == std::numeric_limits<double>::max()) k = 1;
  // Normalised device coordinates: x' = k x + bx, made in eye space as x' = k x − bx·aspect/f·z.
  const double bx = -k * (x0 + x1) / 2, by = -k * (y0 + y1) / 2;
  e[0] = k;
  e[5] = k;
  e[8] = -bx * aspect / f;
  e[9] = -by / f;
  return e;
}

}  // namespace glintara
