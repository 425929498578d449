// Fills the area a glyph's boundaries enclose with triangles between their own points, handed
// out as long triangle strips: ear clipping on the exact grid that grows a strip ear by ear.
#pragma once

#include "fonts/outline_flattener.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace glintara::outline {

// Triangulates the area that boundaries as OutlineUnion hands them out fill: simple closed
// polygons on a grid, outer ones counter-clockwise and holes clockwise, none touching another
// or itself. Every triangle has three boundary points as corners, is wound counter-clockwise
// seen from +z and covers something; together they cover the filled area exactly once, edge
// to edge, so each boundary edge is the edge of one triangle.
class CapTriangulation {
 public:
  // grid: the boundaries' grid points per em. Returns false, with no strips, when the
  // boundaries are off their grid, beyond 8192 em, wound or shaped otherwise than said (this
  // is found out on the way, not checked in full), or when the ears run out on them; the
  // caller then fills the area some other way.
  bool Run(const FlatOutline& boundaries, double grid);

  // The strips one after the other, as indices into the boundaries' points, under the GL's
  // rule for a strip: triangle k has points k, k+1, k+2, taken in that order for even k and as
  // k+1, k, k+2 for odd k. A point repeated within a strip makes triangles with a repeated
  // corner, which cover nothing (where the strip turns the way it turned before).
  const std::vector<std::uint32_t>& Points() const { return points_; }
  const std::vector<std::uint32_t>& StripSizes() const { return sizes_; }

 private:
  // A point of a ring: the boundary points of an outer boundary with its holes bridged in,
  // as a circular list with the fill on the left. A bridge stands twice on each of its ends.
  struct Node {
    std::int32_t x, y;    // grid points
    std::uint32_t point;  // index into the boundaries' points
    std::uint32_t prev, next;
    std::uint32_t ring;   // index of its outer boundary's ring; none for a hole not yet bridged
    std::uint32_t stamp;  // counts the changes of its neighbours, to know stale strip starts
    std::uint32_t slot;   // where its cell lists it among the blockers; none when not listed
    bool alive;    // still on its ring (not yet clipped off)
    bool shared;   // more nodes stand on this point: an end of a bridge
    bool changed;  // among the changed_ nodes
  };
  struct Ring {
    std::uint32_t head;   // an alive node
    std::uint32_t count;  // alive nodes
  };
  struct Blocker {  // a node as its cell lists it, with its point to look at without the node
    std::int32_t x, y;
    std::uint32_t node;
  };
  struct Start {  // an ear a strip may start at, with how well it ends the fill (more is better)
    double score;
    std::uint32_t node, stamp;
    bool operator<(const Start& other) const { return score < other.score; }
  };

  bool Bridge(std::uint32_t hole);
  bool Triangulate(Ring& ring);
  bool IsEar(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  bool Blocks(std::uint32_t node) const;
  bool PopStartEar(std::uint32_t& ear);
  bool PushStart(std::uint32_t node);
  void Clip(Ring& ring, std::uint32_t node);
  void Settle(Ring& ring, std::uint32_t node);
  void Index(std::uint32_t node);
  void Unindex(std::uint32_t node);
  void IndexEdge(std::uint32_t node);
  std::size_t Column(std::int64_t x) const;
  std::size_t Row(std::int64_t y) const;
  bool Fail();

  std::vector<Node> nodes_;
  std::vector<Ring> outers_;
  std::vector<std::uint32_t> holes_;  // rightmost node of each hole
  // Nodes that may lie in a triangle that is no ear (reflex and straight ones, bridge ends),
  // by the cell of a grid over the glyph they lie in; clipped ones and those that turn convex
  // leave at once.
  std::vector<std::vector<Blocker>> cells_;
  // Nodes whose edge to their next runs upwards, by each band of rows of the grid it crosses
  // (also nodes whose edge has changed since: the edge is taken as it is when met).
  std::vector<std::vector<std::uint32_t>> bands_;
  std::int64_t x0_ = 0, y0_ = 0, cellWidth_ = 1, cellHeight_ = 1;
  std::size_t columns_ = 1, rows_ = 1;
  std::vector<Start> starts_;           // a heap
  std::vector<std::uint32_t> changed_;  // nodes whose neighbours changed since starts_ was topped up
  std::vector<std::uint32_t> deferred_;  // starts that were no ears when met
  std::vector<std::uint32_t> points_;
  std::vector<std::uint32_t> sizes_;
};

}  // namespace glintara::outline
