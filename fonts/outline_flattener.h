// Flattens a glyph's outline into closed polygons that stay within a hard bound of the true
// curves, spending that bound evenly along each curve and keeping apart what the curves keep apart.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstddef>
#include <vector>

namespace glintara::outline {

struct Vec2 {
  double x, y;
};
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Unit vector along a, or fallback when a has no direction.
inline Vec2 Direction(Vec2 a, Vec2 fallback) {
  const double len = Length(a);
  return len > 1e-12 ? (1.0 / len) * a : fallback;
}

// One vertex of a flattened contour with the true outline's unit tangents arriving at it and
// leaving it, in the contour's own direction (they differ only at corners; zero when unknown).
struct OutlinePoint {
  Vec2 p;
  Vec2 tangentIn;
  Vec2 tangentOut;
};

// Closed polygons: all points in one array, contour c running from starts[c] to
// starts[c + 1] (exclusive), closed implicitly.
struct FlatOutline {
  std::vector<OutlinePoint> points;
  std::vector<std::size_t> starts;

  void Clear() {
    points.clear();
    starts.clear();
  }
  std::size_t ContourCount() const { return starts.size(); }
  std::size_t Begin(std::size_t c) const { return starts[c]; }
  std::size_t End(std::size_t c) const { return c + 1 < starts.size() ? starts[c + 1] : points.size(); }
};

// Turns FreeType outlines into FlatOutlines, in the outline's own units. Every point of a
// chord lies within `tolerance` of its curve piece and every point of the curve within
// `tolerance` of its chord (a hard bound, checked on each chord). The chords are spread so
// that each one's error is close to the bound; no chord turns by more than 45°, so a full
// turn keeps at least 8; and chords are split further where two of them come closer than
// their errors allow to tell whether the true curves meet, so thin strokes, counters and
// separate contours neither cross nor merge where the true outline does not.
class OutlineFlattener {
 public:
  // apartGap: how close (outline units, not negative) chords may come before the contours
  // count as touching.
  OutlineFlattener(double tolerance, double apartGap);

  // Returns false when FreeType rejects the outline (out is then incomplete). Contours that
  // enclose nothing (fewer than three points) are left out.
  bool Run(const FT_Outline& outline, FlatOutline& out);
  // Whether the contours of the last Run are simple and keep more than apartGap from each
  // other and from themselves (so no union is needed to find the filled area's boundary).
  bool ContoursApart() const { return apart_; }

  // One piece of the outline: a line (order 1) or a Bézier curve of order 2 or 3.
  struct Piece {
    Piece() {}  // not zeroed first: the builder fills it
    Vec2 c[4];
    int order;
    std::size_t contour;
    bool keepsRound = false;  // each chord turns at most 45°
    Vec2 d[3] = {};            // c[i + 1] − c[i]
    Vec2 startTangent{}, endTangent{};  // the piece's derivative directions at 0 and 1
  };
  // One chord: the piece's stretch from t0 to t1 and its proven error bound.
  struct Chord {
    std::size_t piece;
    double t0, t1;
    double error;
    Vec2 a, b;
    Vec2 tangent;  // the piece's derivative direction at t0 (unnormalised)
  };
  // A box: its lower-left corner, then its upper-right one.
  struct Bounds {
    double x0, y0, x1, y1;
  };
  // A place on a piece: its parameter, point and derivative direction there.
  struct End {
    double t;
    Vec2 p, tangent;
  };

 private:
  void FlattenPiece(std::size_t piece, bool contourAllCurves);
  // knownError: the chord's error when known already, else negative.
  void AddChord(std::size_t piece, const End& from, const End& to, int depth, double knownError = -1);
  void IndexChords();
  bool Neighbours(std::size_t i, std::size_t j) const;
  void BoundChords(double widen);
  template <typename Visit>
  void VisitNearPairs(bool freshOnly, Visit visit);
  bool MarkBoth(std::size_t i, std::size_t j);
  bool NeighboursKeepApart(double gap) const;
  void SplitMarked();
  void Separate();
  void Emit(FlatOutline& out) const;

  double tolerance_;
  double apartGap_;
  double chordShare_;  // ∫√κ ds of a chord whose error is about the bound
  double flatLimit_;   // below chordShare_⁴ by far more than rounding
  double separationFloor_;  // chords with errors below it are not split to separate them
  bool apart_ = false;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> contourFirstPiece_;  // index of each contour's first piece
  std::vector<Chord> chords_;                    // in outline order, contour after contour
  std::vector<Chord> scratch_;                   // the chords before a split
  // Per chord: where its contour's chords begin and end, its bounds widened by its error
  // (and more), whether it is to be split and whether it is new to a separation pass.
  std::vector<std::size_t> contourBegin_, contourEnd_;
  std::vector<Bounds> boxes_;
  std::vector<char> split_, isFresh_;
  std::vector<std::size_t> fresh_;  // the chords new to a separation pass
  struct SortedBounds {
    Bounds box;
    std::size_t chord;
  };
  std::vector<SortedBounds> keys_;  // boxes_ by their left edges, where there are many
  std::vector<std::size_t> near_;   // the chords whose boxes overlap one's

  friend struct FlattenerBuilder;
};

}  // namespace glintara::outline
