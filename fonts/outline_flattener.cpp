// Flattens a glyph's outline into closed polygons within a hard bound of the true curves:
// chords placed by the curvature so their errors come close to the bound, then checked.
#include "fonts/outline_flattener.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>

namespace glintara::outline {

namespace {

using Piece = OutlineFlattener::Piece;
using Chord = OutlineFlattener::Chord;
using End = OutlineFlattener::End;

constexpr int kMaxChordsPerPiece = 256;
constexpr int kSamples = 8;                                // curvature samples per curve piece
constexpr double kLargestTurn = std::numbers::pi / 4;      // radians one chord may turn
constexpr int kMaxSplitDepth = 24;
constexpr int kMaxSeparationPasses = 10;
constexpr std::size_t kTryAllPairsUpTo = 64;  // chords; more are sorted to find the near pairs
constexpr double kSeparationFloor = 1.0 / 64;  // chords with errors below this share of the bound stay

Vec2 Lerp(Vec2 a, Vec2 b, double t) { return a + t * (b - a); }
// Lerp(a, a + d, t) for a difference d known already.
Vec2 Step(Vec2 a, Vec2 d, double t) { return a + t * d; }

// The piece's point at t: de Casteljau's construction.
Vec2 PointAt(const Piece& p, double t) {
  if (p.order == 1) return Step(p.c[0], p.d[0], t);
  const Vec2 q0 = Step(p.c[0], p.d[0], t), q1 = Step(p.c[1], p.d[1], t);
  if (p.order == 2) return Lerp(q0, q1, t);
  const Vec2 q2 = Step(p.c[2], p.d[2], t);
  return Lerp(Lerp(q0, q1, t), Lerp(q1, q2, t), t);
}

// Derivative direction of the piece at t (unnormalised); at the ends of a piece whose first
// or last control points coincide, the direction of the next distinct control point.
Vec2 TangentAt(const Piece& p, double t) {
  if (p.order == 1) return p.d[0];
  if (t <= 0) return p.startTangent;
  if (t >= 1) return p.endTangent;
  // The hodograph: differences of the control points, blended at t.
  if (p.order == 2) return Lerp(p.d[0], p.d[1], t);
  return Lerp(Lerp(p.d[0], p.d[1], t), Lerp(p.d[1], p.d[2], t), t);
}

// The end directions TangentAt gives at 0 and 1.
Vec2 StartTangent(const Piece& p) {
  for (int i = 1; i <= p.order; ++i) {
    if (Dot(p.c[i] - p.c[0], p.c[i] - p.c[0]) > 0) return p.c[i] - p.c[0];
  }
  return {0, 0};
}
Vec2 EndTangent(const Piece& p) {
  for (int i = p.order - 1; i >= 0; --i) {
    if (Dot(p.c[p.order] - p.c[i], p.c[p.order] - p.c[i]) > 0) return p.c[p.order] - p.c[i];
  }
  return {0, 0};
}

// Largest of |3t(1−t)((1−t)d1 + t·d2)| over [0, 1]: the distance of a cubic from its chord
// line whose inner control points lie d1 and d2 off it.
double CubicBulge(double d1, double d2) {
  auto at = [&](double t) { return std::abs(3 * t * (1 - t) * ((1 - t) * d1 + t * d2)); };
  double largest = 0;
  // Roots of the derivative, a quadratic in t.
  const double a = 3 * (d1 - d2), b = -4 * d1 + 2 * d2, c = d1;
  if (std::abs(a) < 1e-12 * (std::abs(b) + std::abs(c))) {
    if (b != 0) largest = std::max(largest, at(std::clamp(-c / b, 0.0, 1.0)));
  } else {
    const double disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const double r = std::sqrt(disc);
      largest = std::max({largest, at(std::clamp((-b + r) / (2 * a), 0.0, 1.0)),
                          at(std::clamp((-b - r) / (2 * a), 0.0, 1.0))});
    }
  }
  return std::max({largest, at(0.5), at(1.0 / 3), at(2.0 / 3)});
}

// Proven largest distance, both ways, between a curve piece's stretch from `from` to `to`
// and its chord: the curve's distance from the chord line when the curve projects inside
// the chord, else the distance between curve and chord at equal parameters.
double ChordError(const Piece& p, const End& from, const End& to) {
  // The stretch's control points are the blossoms at (t0…t0, t1…t1).
  const double t0 = from.t, t1 = to.t;
  const int n = p.order;
  Vec2 q[4];
  q[0] = from.p;
  q[n] = to.p;
  const Vec2 l0 = Step(p.c[0], p.d[0], t0), l1 = Step(p.c[1], p.d[1], t0);
  if (n == 2) {
    q[1] = Lerp(l0, l1, t1);
  } else {
    const Vec2 l2 = Step(p.c[2], p.d[2], t0);
    q[1] = Lerp(Lerp(l0, l1, t0), Lerp(l1, l2, t0), t1);
    q[2] = Lerp(Lerp(l0, l1, t1), Lerp(l1, l2, t1), t1);
  }
  const Vec2 chord = q[n] - q[0];
  const double length = Length(chord);
  if (length > 0) {
    const Vec2 u = (1.0 / length) * chord, normal{-u.y, u.x};
    bool inside = true;
    double d[3];
    for (int i = 1; i < n; ++i) {
      const double along = Dot(q[i] - q[0], u);
      inside &= along >= 0 && along <= length;
      d[i] = Dot(q[i] - q[0], normal);
    }
    if (inside) return n == 2 ? std::abs(d[1]) / 2 : CubicBulge(d[1], d[2]);
  }
  // Off the chord's parameter line: the control points' offsets from the evenly spaced
  // chord points bound the curve's (Bernstein weights of the inner points sum to ≤ 1/2 or 3/4).
  double largest = 0;
  for (int i = 1; i < n; ++i) largest = std::max(largest, Length(q[i] - Lerp(q[0], q[n], double(i) / n)));
  return largest * (n == 2 ? 0.5 : 0.75);
}

End EndAt(const Piece& p, double t) { return {t, PointAt(p, t), TangentAt(p, t)}; }

// Notes the squared first derivative (as TangentAt gives it) and its cross product with the
// second at the piece's samples; returns whether bend² ≤ limit · speed² at every one.
template <int kOrder>
bool SampleBends(const Piece& p, double limit, double* speed2, double* bend) {
  const Vec2 conicBend = 2.0 * (p.c[2] - 2.0 * p.c[1] + p.c[0]);  // a conic's d2 is constant
  const Vec2 bend0 = p.c[2] - 2.0 * p.c[1] + p.c[0], bend1 = p.c[3] - 2.0 * p.c[2] + p.c[1];
  auto sample = [&](int k, Vec2 d1) {
    const Vec2 d2 = kOrder == 2 ? conicBend : 6.0 * Lerp(bend0, bend1, double(k) / kSamples);
    speed2[k] = Dot(d1, d1);
    bend[k] = Cross(d1, d2);
  };
  sample(0, p.startTangent);
  for (int k = 1; k < kSamples; ++k) {
    const double t = double(k) / kSamples;
    sample(k, kOrder == 2 ? Lerp(p.d[0], p.d[1], t) : Lerp(Lerp(p.d[0], p.d[1], t), Lerp(p.d[1], p.d[2], t), t));
  }
  sample(kSamples, p.endTangent);
  bool within = true;
  for (int k = 0; k <= kSamples; ++k) within &= bend[k] * bend[k] <= limit * speed2[k];
  return within;
}

double TurnBetween(Vec2 a, Vec2 b) {
  if (Dot(a, a) == 0 || Dot(b, b) == 0) return 0;
  return std::abs(std::atan2(Cross(a, b), Dot(a, b)));
}

// The chords the turn of the piece's control polygon asks for (it turns at least as far as
// the curve): ⌈turn / 45° − 10⁻⁶⌉ of the turns TurnBetween adds up. Where each turn is below
// a right angle, their sum θ is below a half turn and is compared with the limits
// φ = (m + 10⁻⁶) · 45° through the sign of sin(θ − φ), from the product z of the turns'
// (cos, sin) · length, without arc tangents; that sign is trusted where it stands far above
// the rounding (and so θ lies far from φ, by more than the arc tangents could stray).
double ChordsForTurn(const Piece& p) {
  static const auto limits = [] {
    std::array<Vec2, 4> directions;
    for (int m = 0; m < 4; ++m) {
      const double phi = (m + 1e-6) * kLargestTurn;
      directions[m] = {std::cos(phi), std::sin(phi)};
    }
    return directions;
  }();
  double x = 1, y = 0, size = 1;  // z, and a bound of |z| above
  bool belowRightAngles = true;
  for (int i = 1; i < p.order && belowRightAngles; ++i) {
    const Vec2 a = p.d[i - 1], b = p.d[i];
    if (Dot(a, a) == 0 || Dot(b, b) == 0) continue;
    const double dot = Dot(a, b), cross = std::abs(Cross(a, b));
    belowRightAngles = dot > 0;
    const double rotatedX = x * dot - y * cross;
    y = x * cross + y * dot;
    x = rotatedX;
    size *= dot + cross;
  }
  if (belowRightAngles) {
    int above = 0;
    bool certain = true;
    for (const Vec2& limit : limits) {
      const double sine = y * limit.x - x * limit.y;  // |z| · sin(θ − φ)
      certain &= std::abs(sine) > 1e-10 * size;
      above += sine > 0;
    }
    if (certain) return above;
  }
  double turn = 0;
  for (int i = 1; i < p.order; ++i) turn += TurnBetween(p.d[i - 1], p.d[i]);
  return std::ceil(turn / kLargestTurn - 1e-6);
}

// True when direction b is turned from a by more than the largest turn of a chord.
bool TurnsTooFar(Vec2 a, Vec2 b) {
  const double dot = Dot(a, b);
  return dot <= 0 ? Dot(a, a) > 0 && Dot(b, b) > 0 : dot * dot < 0.5 * (1 - 1e-9) * Dot(a, a) * Dot(b, b);
}

// The square of the distance from p to the segment from a to b.
double PointSegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double len2 = Dot(d, d);
  double t = 0;  // clamp(along / len2, 0, 1), dividing only where it does not clamp
  if (len2 > 0) {
    const double along = Dot(p - a, d);
    t = along <= 0 ? 0 : along >= len2 ? 1 : along / len2;
  }
  const Vec2 v = p - (a + t * d);
  return Dot(v, v);
}

// Whether √x > limit as std::sqrt finds it, taking the root only where x lies within
// rounding of limit² (the margins are far wider than the roundings).
bool RootAbove(double x, double limit) {
  if (limit > 1e-150 && limit < 1e150) {
    const double limit2 = limit * limit;
    if (x > limit2 * (1 + 1e-9)) return true;
    if (x < limit2 * (1 - 1e-9)) return false;
  }
  return std::sqrt(x) > limit;
}

// True when the open segments cross at one point inside both.
bool ProperlyCross(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
  const double o1 = Cross(a1 - a0, b0 - a0), o2 = Cross(a1 - a0, b1 - a0);
  const double o3 = Cross(b1 - b0, a0 - b0), o4 = Cross(b1 - b0, a1 - b0);
  return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

}  // namespace

// Collects the outline's pieces through FreeType's decomposition.
struct FlattenerBuilder {
  OutlineFlattener& f;
  Vec2 current{0, 0};

  static FlattenerBuilder& Self(void* user) { return *static_cast<FlattenerBuilder*>(user); }
  static Vec2 V(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

  // Adds the piece of the given order from the current point, unless it stays there.
  void Add(int order, Vec2 c1, Vec2 c2 = {0, 0}, Vec2 c3 = {0, 0}) {
    const Vec2 c[4] = {current, c1, c2, c3};
    bool moves = false;
    for (int i = 1; i <= order; ++i) moves |= Dot(c[i] - c[0], c[i] - c[0]) > 0;
    current = c[order];
    if (!moves) return;
    Piece& p = f.pieces_.emplace_back();
    for (int i = 0; i < 4; ++i) p.c[i] = c[i];
    p.order = order;
    p.contour = f.contourFirstPiece_.size() - 1;
    for (int i = 0; i < order; ++i) p.d[i] = c[i + 1] - c[i];
    p.startTangent = order == 1 ? p.d[0] : StartTangent(p);
    p.endTangent = order == 1 ? p.d[0] : EndTangent(p);
  }
  // Closes the running contour with a line back to its start.
  void Close() {
    if (f.contourFirstPiece_.empty()) return;
    const std::size_t first = f.contourFirstPiece_.back();
    if (first == f.pieces_.size()) return;
    const Vec2 start = f.pieces_[first].c[0];
    if (Dot(current - start, current - start) > 0) Add(1, start);
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    FlattenerBuilder& b = Self(user);
    b.Close();
    b.f.contourFirstPiece_.push_back(b.f.pieces_.size());
    b.current = V(to);
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    FlattenerBuilder& b = Self(user);
    b.Add(1, V(to));
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    FlattenerBuilder& b = Self(user);
    b.Add(2, V(control), V(to));
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    FlattenerBuilder& b = Self(user);
    b.Add(3, V(c1), V(c2), V(to));
    return 0;
  }
};

OutlineFlattener::OutlineFlattener(double tolerance, double apartGap)
    : tolerance_(tolerance),
      apartGap_(apartGap),
      chordShare_(std::sqrt(8 * tolerance)),
      flatLimit_(64 * tolerance * tolerance * (1 - 1e-6)),
      separationFloor_(tolerance * kSeparationFloor) {
  // The first separation pass finds the near pairs of both tests among the widened boxes.
  assert(apartGap >= 0);
}

bool OutlineFlattener::Run(const FT_Outline& outline, FlatOutline& out) {
  pieces_.clear();
  contourFirstPiece_.clear();
  chords_.clear();
  out.Clear();
  FlattenerBuilder builder{*this};
  FT_Outline_Funcs funcs{};
  funcs.move_to = &FlattenerBuilder::MoveTo;
  funcs.line_to = &FlattenerBuilder::LineTo;
  funcs.conic_to = &FlattenerBuilder::ConicTo;
  funcs.cubic_to = &FlattenerBuilder::CubicTo;
  const bool ok = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &builder) == 0;
  builder.Close();
  // The turn limit keeps round what shows: contours of curves only (dots, rings) and curves
  // whose single chord would stray a quarter of the bound or more.
  contourBegin_.clear();
  contourEnd_.clear();
  for (std::size_t begin = 0, end = 0; begin < pieces_.size(); begin = end) {
    bool allCurves = true;
    for (end = begin; end < pieces_.size() && pieces_[end].contour == pieces_[begin].contour; ++end) {
      allCurves &= pieces_[end].order > 1;
    }
    const std::size_t firstChord = chords_.size();
    for (std::size_t i = begin; i < end; ++i) FlattenPiece(i, allCurves);
    contourBegin_.resize(chords_.size(), firstChord);
    contourEnd_.resize(chords_.size(), chords_.size());
  }
  Separate();
  Emit(out);
  return ok;
}

// Places the piece's chords at equal shares of ∫√κ ds (a chord's error is about (∫√κ ds)²/8,
// so equal shares give equal errors) or, where the turn asks for more chords, of the turn.
void OutlineFlattener::FlattenPiece(std::size_t index, bool contourAllCurves) {
  Piece& p = pieces_[index];
  const End start = EndAt(p, 0), end = EndAt(p, 1);
  if (p.order == 1) {
    AddChord(index, start, end, kMaxSplitDepth);
    return;
  }
  double wholeError = -1;  // the error of one chord for the whole piece, when known
  if (contourAllCurves) {
    p.keepsRound = true;
  } else {
    wholeError = ChordError(p, start, end);
    p.keepsRound = wholeError >= tolerance_ / 4;
  }
  // √κ at the samples is √(|d1 × d2| / |d1|) for the first and second derivatives.
  double speed2[kSamples + 1], bend[kSamples + 1];
  // Whether every sample's √κ is below one chord's share, and so their mean.
  const bool flat = (p.order == 2 ? SampleBends<2>(p, flatLimit_, speed2, bend)
                                   : SampleBends<3>(p, flatLimit_, speed2, bend)) &&
                    tolerance_ > 0;
  double byError[kSamples + 1];  // cumulative, by trapezoids
  double forError = 1;
  if (!flat) {
    double rootCurvature[kSamples + 1];
    for (int k = 0; k <= kSamples; ++k) {
      const double speed = std::sqrt(speed2[k]);
      rootCurvature[k] = speed > 1e-9 ? std::sqrt(std::abs(bend[k]) / speed) : 0;
    }
    byError[0] = 0;
    for (int k = 1; k <= kSamples; ++k) {
      byError[k] = byError[k - 1] + (rootCurvature[k - 1] + rootCurvature[k]) / (2 * kSamples);
    }
    forError = std::ceil(byError[kSamples] / chordShare_ - 1e-9);
  }
  const double forTurn = p.keepsRound ? ChordsForTurn(p) : 0;
  const int chords = static_cast<int>(std::clamp(std::max(forError, forTurn), 1.0, double(kMaxChordsPerPiece)));
  // Where the turn asks for more chords, they go at equal parameter steps.
  const double* cumulative = byError;
  const double total = !flat && forError >= forTurn ? byError[kSamples] : 0;
  End from = start;
  int k = 0;
  for (int i = 1; i <= chords; ++i) {
    double t1 = 1;
    if (i < chords && total > 0) {
      const double target = total * i / chords;
      while (k < kSamples - 1 && cumulative[k + 1] < target) ++k;
      const double span = cumulative[k + 1] - cumulative[k];
      const double frac = span > 0 ? std::clamp((target - cumulative[k]) / span, 0.0, 1.0) : 0.0;
      t1 = (k + frac) / kSamples;
    } else if (i < chords) {
      t1 = double(i) / chords;
    }
    if (t1 > from.t) {
      const End to = t1 == 1 ? end : EndAt(p, t1);
      AddChord(index, from, to, 0, from.t == 0 && to.t == 1 ? wholeError : -1);
      from = to;
    }
  }
  if (from.t < 1) AddChord(index, from, end, 0);
}

// Adds the chord between the two places, halved until its error is within the bound and
// its turn within the largest one.
void OutlineFlattener::AddChord(std::size_t piece, const End& from, const End& to, int depth, double knownError) {
  const Piece& p = pieces_[piece];
  if (p.order == 1) {
    chords_.push_back({piece, from.t, to.t, 0.0, from.p, p.c[1], p.d[0]});
    return;
  }
  double error = 0;
  bool halve = depth < kMaxSplitDepth && p.keepsRound && TurnsTooFar(from.tangent, to.tangent);
  if (!halve) {
    error = knownError >= 0 ? knownError : ChordError(p, from, to);
    halve = depth < kMaxSplitDepth && error > tolerance_;
  }
  if (halve) {
    const End mid = EndAt(p, (from.t + to.t) / 2);
    AddChord(piece, from, mid, depth + 1);
    AddChord(piece, mid, to, depth + 1);
    return;
  }
  chords_.push_back({piece, from.t, to.t, error, from.p, to.p, from.tangent});
}

namespace {

// The squared distances of each end of either chord from the other chord.
struct EndDistances {
  double squared[4];
};
EndDistances EndDistancesOf(const Chord& a, const Chord& b) {
  return {{PointSegmentDistance2(a.a, b.a, b.b), PointSegmentDistance2(a.b, b.a, b.b),
           PointSegmentDistance2(b.a, a.a, a.b), PointSegmentDistance2(b.b, a.a, a.b)}};
}

// Whether each end lies farther than `limit` from the other chord (for chords that do not
// cross: whether their gap exceeds it).
bool FartherThan(const EndDistances& ends, double limit) {
  return RootAbove(ends.squared[0], limit) && RootAbove(ends.squared[1], limit) &&
         RootAbove(ends.squared[2], limit) && RootAbove(ends.squared[3], limit);
}

// Whether the boxes overlap, edges included.
bool Overlap(const OutlineFlattener::Bounds& a, const OutlineFlattener::Bounds& b) {
  return b.x0 <= a.x1 && a.x0 <= b.x1 && b.y0 <= a.y1 && a.y0 <= b.y1;
}

OutlineFlattener::Bounds BoundsOf(const Chord& c, double widen) {
  const double e = c.error + widen / 2;
  return {std::min(c.a.x, c.b.x) - e, std::min(c.a.y, c.b.y) - e, std::max(c.a.x, c.b.x) + e,
          std::max(c.a.y, c.b.y) + e};
}

}  // namespace

// Notes each chord's contour, after chords were split.
void OutlineFlattener::IndexChords() {
  const std::size_t n = chords_.size();
  contourBegin_.resize(n);
  contourEnd_.resize(n);
  for (std::size_t i = 0, begin = 0; i < n; ++i) {
    if (i > 0 && pieces_[chords_[i].piece].contour != pieces_[chords_[i - 1].piece].contour) begin = i;
    contourBegin_[i] = begin;
  }
  for (std::size_t i = n; i-- > 0;) {
    contourEnd_[i] = i + 1 < n && contourBegin_[i + 1] == contourBegin_[i] ? contourEnd_[i + 1] : i + 1;
  }
}

// Whether the two chords follow each other in their contour (and so share an end).
bool OutlineFlattener::Neighbours(std::size_t i, std::size_t j) const {
  const std::size_t begin = contourBegin_[i], last = contourEnd_[i] - 1;
  return begin == contourBegin_[j] &&
         (i + 1 == j || j + 1 == i || (i == begin && j == last) || (j == begin && i == last));
}

// Notes in boxes_ the chords' bounds widened by their errors and by `widen`.
void OutlineFlattener::BoundChords(double widen) {
  boxes_.resize(chords_.size());
  for (std::size_t i = 0; i < chords_.size(); ++i) boxes_[i] = BoundsOf(chords_[i], widen);
}

// Calls visit(i, j) once for every pair of chords that are not neighbours and whose boxes_
// overlap (only pairs with a chord of fresh_ when freshOnly), until visit returns false.
// Few chords try every pair, many are sorted by their boxes' left edges first.
template <typename Visit>
void OutlineFlattener::VisitNearPairs(bool freshOnly, Visit visit) {
  const std::size_t n = boxes_.size();
  near_.resize(n);
  // Notes in near_ the chords from `from` on whose boxes overlap chord i's, without
  // branches (most are far); returns how many.
  auto nearOnes = [&](std::size_t i, std::size_t from) {
    // Both axes at once: the lower corner of each box below the upper corner of the other.
    using Corner = double __attribute__((vector_size(16)));
    static_assert(sizeof(Bounds) == 2 * sizeof(Corner));
    auto corner = [](const Bounds& box, int which) {
      Corner c;
      std::memcpy(&c, reinterpret_cast<const char*>(&box) + which * sizeof c, sizeof c);
      return c;
    };
    const Corner lowA = corner(boxes_[i], 0), highA = corner(boxes_[i], 1);
    std::size_t count = 0;
    for (std::size_t j = from; j < n; ++j) {
      const auto below = (corner(boxes_[j], 0) <= highA) & (lowA <= corner(boxes_[j], 1));
      near_[count] = j;
      count += below[0] & below[1] & 1;
    }
    return count;
  };
  if (!freshOnly && n <= kTryAllPairsUpTo) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t count = nearOnes(i, i + 1);
      for (std::size_t k = 0; k < count; ++k) {
        if (!Neighbours(i, near_[k]) && !visit(i, near_[k])) return;
      }
    }
    return;
  }
  if (freshOnly && fresh_.size() * n <= kTryAllPairsUpTo * kTryAllPairsUpTo / 2) {
    for (std::size_t i : fresh_) {
      const std::size_t count = nearOnes(i, 0);
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t j = near_[k];
        if (j == i || (isFresh_[j] && j < i) || Neighbours(i, j)) continue;
        if (!visit(i, j)) return;
      }
    }
    return;
  }
  keys_.resize(n);
  for (std::size_t i = 0; i < n; ++i) keys_[i] = {boxes_[i], i};
  std::sort(keys_.begin(), keys_.end(), [](const SortedBounds& a, const SortedBounds& b) { return a.box.x0 < b.box.x0; });
  for (std::size_t bi = 0; bi < n; ++bi) {
    const Bounds A = keys_[bi].box;
    std::size_t count = 0;
    for (std::size_t bj = bi + 1; bj < n && keys_[bj].box.x0 <= A.x1; ++bj) {
      const Bounds& B = keys_[bj].box;
      near_[count] = keys_[bj].chord;
      count += (B.y0 <= A.y1) & (A.y0 <= B.y1);
    }
    const std::size_t i = keys_[bi].chord;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t j = near_[k];
      if (freshOnly && !isFresh_[i] && !isFresh_[j]) continue;
      if (!Neighbours(i, j) && !visit(i, j)) return;
    }
  }
}

// Two chords (not neighbours) whose margin, the sum of their errors, is above the floor are
// ambiguous when they come within it, unless they provably cross where the true curves
// cross too: crossing or not, they are told apart when every end keeps the margin from the
// other chord. Marks those of the two whose own errors are above the floor for splitting;
// returns whether it marked one.
bool OutlineFlattener::MarkBoth(std::size_t i, std::size_t j) {
  bool marked = false;
  if (chords_[i].error > separationFloor_) split_[i] = 1, marked = true;
  if (chords_[j].error > separationFloor_) split_[j] = 1, marked = true;
  return marked;
}

// Whether no chord folds back to within `gap` of the one before it in its contour.
bool OutlineFlattener::NeighboursKeepApart(double gap) const {
  auto keepApart = [&](const Chord& first, const Chord& second) {
    return RootAbove(PointSegmentDistance2(second.b, first.a, first.b), gap) &&
           RootAbove(PointSegmentDistance2(first.a, second.a, second.b), gap);
  };
  for (std::size_t begin = 0, end; begin < chords_.size(); begin = end) {
    end = contourEnd_[begin];
    for (std::size_t k = begin; k + 1 < end; ++k) {
      if (!keepApart(chords_[k], chords_[k + 1])) return false;
    }
    if (end - begin >= 3 && !keepApart(chords_[end - 1], chords_[begin])) return false;
  }
  return true;
}

// Replaces each marked chord by its two halves, noting them in fresh_.
void OutlineFlattener::SplitMarked() {
  scratch_.swap(chords_);
  chords_.clear();
  fresh_.clear();
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    const Chord& c = scratch_[i];
    if (!split_[i]) {
      chords_.push_back(c);
      continue;
    }
    const Piece& p = pieces_[c.piece];
    const End from{c.t0, c.a, c.tangent}, mid = EndAt(p, (c.t0 + c.t1) / 2), to{c.t1, c.b, TangentAt(p, c.t1)};
    fresh_.push_back(chords_.size());
    AddChord(c.piece, from, mid, kMaxSplitDepth);
    fresh_.push_back(chords_.size());
    AddChord(c.piece, mid, to, kMaxSplitDepth);
  }
  IndexChords();
}

// Splits ambiguous chords (in passes: halves may be ambiguous again), then finds whether the
// contours keep apart. A pass only looks at pairs with a chord new to it: any other pair
// was looked at before, and its chords were split then or are not to be split.
void OutlineFlattener::Separate() {
  const std::size_t n = chords_.size();
  split_.assign(n, 0);
  // The first pass looks at all pairs, and finds at the same time whether the chords keep
  // apart, which stands when nothing is split.
  bool marked = false, apart = true;
  BoundChords(apartGap_);
  VisitNearPairs(false, [&](std::size_t i, std::size_t j) {
    const Chord &ci = chords_[i], &cj = chords_[j];
    const double margin = ci.error + cj.error;
    const bool mayMark = margin > separationFloor_ && Overlap(BoundsOf(ci, 0), BoundsOf(cj, 0));
    if (apart && ProperlyCross(ci.a, ci.b, cj.a, cj.b)) apart = false;
    if (!mayMark && !apart) return true;
    const EndDistances ends = EndDistancesOf(ci, cj);
    if (mayMark && !FartherThan(ends, margin)) marked |= MarkBoth(i, j);
    if (apart) apart = FartherThan(ends, apartGap_);
    return true;
  });
  if (!marked) {
    apart_ = apart && NeighboursKeepApart(apartGap_);
    return;
  }
  for (int pass = 1; marked; ++pass) {
    SplitMarked();
    if (pass == kMaxSeparationPasses) break;
    split_.assign(chords_.size(), 0);
    isFresh_.assign(chords_.size(), 0);
    for (std::size_t i : fresh_) isFresh_[i] = 1;
    marked = false;
    BoundChords(0);
    VisitNearPairs(true, [&](std::size_t i, std::size_t j) {
      const Chord &ci = chords_[i], &cj = chords_[j];
      const double margin = ci.error + cj.error;
      if (margin > separationFloor_ && !FartherThan(EndDistancesOf(ci, cj), margin)) marked |= MarkBoth(i, j);
      return true;
    });
  }
  apart = NeighboursKeepApart(apartGap_);
  if (apart) {
    BoundChords(apartGap_);
    VisitNearPairs(false, [&](std::size_t i, std::size_t j) {
      const Chord &ci = chords_[i], &cj = chords_[j];
      return apart = !ProperlyCross(ci.a, ci.b, cj.a, cj.b) && FartherThan(EndDistancesOf(ci, cj), apartGap_);
    });
  }
  apart_ = apart;
}

void OutlineFlattener::Emit(FlatOutline& out) const {
  std::size_t i = 0;
  while (i < chords_.size()) {
    const std::size_t contour = pieces_[chords_[i].piece].contour;
    const std::size_t begin = out.points.size();
    std::size_t end = i;
    while (end < chords_.size() && pieces_[chords_[end].piece].contour == contour) ++end;
    for (std::size_t k = i; k < end; ++k) {
      const Chord& c = chords_[k];
      if (Dot(c.b - c.a, c.b - c.a) == 0) continue;
      const double length = Length(c.tangent);
      const Vec2 out_ = length > 1e-12 ? (1.0 / length) * c.tangent : Direction(c.b - c.a, {1, 0});
      Vec2 in = out_;
      if (c.t0 == 0) {  // a piece starts here: the tangent arriving is the previous piece's
        const Chord& before = chords_[k == i ? end - 1 : k - 1];
        const Vec2 arriving = pieces_[before.piece].endTangent;
        const double arrivingLength = Length(arriving);
        in = arrivingLength > 1e-12 ? (1.0 / arrivingLength) * arriving : Direction(before.b - before.a, out_);
      }
      out.points.push_back({c.a, in, out_});
    }
    if (out.points.size() - begin >= 3) {
      out.starts.push_back(begin);
    } else {
      out.points.resize(begin);
    }
    i = end;
  }
}

}  // namespace glintara::outline
