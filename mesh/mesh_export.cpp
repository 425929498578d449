// The text's solid as a mesh file: layout, united outline and extrusion, then the file's bytes
// through the safe file writer.
#include "mesh/mesh_export.h"

#include "fonts/outline_bevel.h"
#include "image/safe_file.h"
#include "mesh/ball_solids.h"
#include "mesh/extruded_solid.h"
#include "mesh/outline_pieces.h"
#include "mesh/text_layout.h"
#include "mesh/text_outline.h"
#include "scene/errors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

namespace glintara::mesh {
namespace {

// Carries an export from options to file: RunMeshExport checks the options, has MakeTextMesh build
// the solid, then encodes and writes it. MakeTextMesh takes one of two paths, the foam's balls or
// the letters' outline, which is united, split into pieces and extruded by MakePieces on worker
// threads. Failures travel back as text through the error strings, and RunMeshExport turns them
// into one line and an exit status.
std::string Number(double value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

// One piece of the outline made into its solid, on a worker thread.
struct PieceSolid {
  IndexedSolid solid;
  std::string bevelLeftOut;  // why the piece stays flat, when its bevel could not be built
  std::string failure;       // why the piece could not be made at all
};

// Throws nothing (it runs on a worker thread): a failure, memory running out included, is kept
// in out.failure.
void MakePiece(const outline::FlatOutline& piece, double depth, const BevelStyle& bevel, double mmPerEm,
               PieceSolid& out) noexcept {
  try {
    // A bevel that cannot be built falls through to the flat extrusion below, its reason kept in
    // bevelLeftOut for MakePieces to hand on as the note. A width of 0 goes straight to the flat
    // one.
    if (bevel.width > 0 && AppendBevelledExtrusion(piece, depth, bevel, mmPerEm, out.solid, &out.bevelLeftOut))
      return;
    // MakePieces knows a failed piece by its non-empty failure, so a refusal that gave no reason
    // needs this general one or it would pass as made.
    if (!AppendExtrusion(piece, depth, mmPerEm, out.solid, &out.failure) && out.failure.empty())
      out.failure = "a piece of the letters cannot be made";
  } catch (const std::bad_alloc&) {
    out.solid = {};
    out.failure = "there is not enough memory for the mesh";
  } catch (const std::exception& e) {
    out.solid = {};
    out.failure = e.what();
  }
}

// The pieces' solids made by worker threads, joined in order into `solid`. The calling thread
// reports the progress before the first piece and then every kProgressInterval, and stops the
// workers when it asks to.
bool MakePieces(const std::vector<outline::FlatOutline>& pieces, double depth, const BevelStyle& bevel,
                double mmPerEm, IndexedSolid& solid, std::string* error, std::string* note,
                const MeshProgress& progress) {
  constexpr std::chrono::milliseconds kProgressInterval{50};
  // One slot per piece, sized before any thread starts and never resized: each worker writes just
  // the slot whose index it drew, so the slots need no lock, and the order of finishing does not
  // matter.
  std::vector<PieceSolid> made(pieces.size());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t done = 0;  // under mutex
  const auto work = [&] {
    // The atomic increment gives each index to one worker. A stop is looked at before an index is
    // drawn, so a piece already begun is still finished.
    for (std::size_t i; !stop && (i = next++) < pieces.size();) {
      MakePiece(pieces[i], depth, bevel, mmPerEm, made[i]);
      const std::lock_guard lock(mutex);
      ++done;
      changed.notify_all();
    }
  };
  // Asked before any thread exists: a refusal here leaves the loop below starting none and the
  // wait ending at once.
  if (progress && !progress(0, static_cast<int>(pieces.size()))) stop = true;
  // hardware_concurrency may return 0, which becomes 1, and there are no more workers than pieces:
  // 3 pieces on 8 cores get 3. The inner max keeps the upper bound at 1 or more, as clamp
  // requires, when there are no pieces.
  const std::size_t workers =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(1, pieces.size()));
  std::vector<std::thread> threads;
  try {
    for (std::size_t t = 0; t < workers && !stop; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {  // no thread to be had: the workers made so far, or this one
    // With no worker at all the calling thread makes the pieces itself; otherwise done would never
    // reach the total and the wait below would not end. Workers that did start share out all the
    // pieces among themselves.
    if (threads.empty()) work();
  }
  {
    std::unique_lock lock(mutex);
    while (done < pieces.size() && !stop) {
      // Wakes when a piece is done or after the interval, whichever comes first; the loop's
      // condition is checked again, so a wake without cause does no harm.
      changed.wait_for(lock, kProgressInterval);
      if (!progress) continue;
      // Copied while the lock is held, then the lock is let go during the callback so that a slow
      // one does not keep workers from counting their pieces.
      const int shown = static_cast<int>(done);
      lock.unlock();
      if (!progress(shown, static_cast<int>(pieces.size()))) stop = true;
      lock.lock();
    }
  }
  // The workers use this function's locals by reference, so they must end before it returns, and
  // before their slots are read without the lock.
  for (std::thread& thread : threads) thread.join();
  if (stop) {
    if (error != nullptr) *error = "stopped";
    return false;
  }
  // All pieces are checked before the first is joined, so a failure leaves the caller's solid as
  // it was.
  for (const PieceSolid& piece : made) {
    if (!piece.failure.empty()) {
      if (error != nullptr) *error = piece.failure;
      return false;
    }
  }
  // Append reserves nothing itself, so the totals are summed first and each vector grows once.
  std::size_t positions = solid.positions.size(), triangles = solid.triangles.size();
  for (const PieceSolid& piece : made) {
    positions += piece.solid.positions.size();
    triangles += piece.solid.triangles.size();
  }
  solid.positions.reserve(positions);
  solid.triangles.reserve(triangles);
  for (const PieceSolid& piece : made) {
    solid.Append(piece.solid);
    // Keeps the first reason in the outline's order, not in the order of finishing.
    if (note != nullptr && note->empty() && !piece.bevelLeftOut.empty()) *note = piece.bevelLeftOut;
  }
  return true;
}

}  // namespace

std::string MeshOptionsFault(const MeshOptions& o) {
  if (o.path.empty()) return "no mesh file named";
  if (!MeshFormatOfName(o.path)) {
    return "cannot write a mesh to \"" + o.path + "\": the name must end in .stl, .obj, .glb or .3mf";
  }
  // The condition is stated as what is allowed and then negated, so a value that is not a number
  // is refused too.
  if (!(std::isfinite(o.height) && o.height > 0 && o.height <= 100000)) {
    return "height " + Number(o.height) + " mm is not in (0, 100000]";
  }
  if (!(std::isfinite(o.depth) && o.depth > 0 && o.depth <= 100)) {
    return "depth " + Number(o.depth) + " em is not in (0, 100]";
  }
  if (o.ballQuality < 2 || o.ballQuality > 40) return "ball quality " + Number(o.ballQuality) + " is not in 2 … 40";
  if (!(std::isfinite(o.deviation) && o.deviation >= kLeastDeviation && o.deviation <= 0.5)) {
    return "deviation " + Number(o.deviation) + " em is not in [" + Number(kLeastDeviation) + ", 0.5]";
  }
  return BevelStyleProblem(o.bevel);
}

bool MakeTextMesh(const MeshOptions& options, IndexedSolid& solid, std::string* error, std::string* note,
                  const MeshProgress& progress) {
  if (options.foam) {
    std::vector<FoamBall> balls;
    if (!WalkFoamBalls(*options.foam, balls, error)) return false;
    if (balls.empty()) {
      if (error != nullptr) *error = "the text draws no balls in \"" + options.foam->fontFile + "\"";
      return false;
    }
    // For foam the height goes in as millimetres per scene unit, and the outline steps below are
    // skipped.
    AppendBallSolids(balls, options.foam->kind, options.ballQuality, options.height, solid);
    return true;
  }
  const TextLayout layout = LayOutText(options.text, options.face, options.kerning);
  if (layout.faces.empty()) {
    if (error != nullptr) *error = "no scalable face is installed to stand for \"" + options.face + "\"";
    return false;
  }
  outline::FlatOutline boundaries;
  if (!UniteTextOutline(layout, options.deviation, boundaries, error)) return false;
  if (boundaries.points.empty()) {
    if (error != nullptr) *error = "the text draws nothing in \"" + layout.faces[0].path + "\"";
    return false;
  }
  const BevelStyle bevel = outline::OutlineBevel::Clamped(options.bevel, options.depth);
  return MakePieces(SplitIntoPieces(boundaries), options.depth, bevel, options.height, solid, error, note, progress);
}

int RunMeshExport(const MeshOptions& options, std::ostream& errors, const MeshProgress& progress) {
  // Passing this check also guarantees that the path names a format, which the dereference further
  // down relies on.
  if (const std::string fault = MeshOptionsFault(options); !fault.empty()) {
    errors << "glintara: " << fault << "\n";
    return 2;
  }
  IndexedSolid solid;
  std::string why, note;
  if (!MakeTextMesh(options, solid, &why, &note, progress)) {
    errors << "glintara: cannot make the mesh of \"" << options.text << "\": " << why << "\n";
    return 1;
  }
  if (!note.empty()) errors << "glintara: the mesh of \"" << options.text << "\" is not bevelled everywhere: " << note << "\n";
  try {
    // The bytes are complete before WriteFileSafely is entered, so an encoder's failure comes
    // before any writing.
    WriteFileSafely(EncodeMesh(solid, *MeshFormatOfName(options.path), options.look), options.path, "the mesh");
  } catch (const Exception& e) {
    errors << "glintara: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace glintara::mesh
