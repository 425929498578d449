// One zlib stream made of strips compressed apart on several threads (libdeflate), each strip
// an independent raw deflate piece ending byte-aligned on an empty stored block, as after a full flush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace glintara {

// Writes strip `index`'s uncompressed bytes into `bytes` (resized by it); runs on a worker
// thread, several strips at once, so it may only read what is shared.
using StripMaker = std::function<void(int index, std::vector<std::uint8_t>& bytes)>;

// Receives the stream's bytes in order, on the caller's thread: one call per strip, the first
// starting with the zlib header, the last ending with the Adler-32 of all strips. It may throw
// (a failed write): the workers stop and the exception is passed on.
using StreamPiece = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Compresses strips 0 … count − 1 at libdeflate's `level` (1 … 12) into one valid zlib stream.
// Each strip starts with an empty dictionary, so a strip of a few hundred KiB or more loses
// little to the join. At most a few strips per thread are held at once, whatever the count.
// Throws std::bad_alloc when the compressor cannot be made.
void CompressStrips(int count, int level, const StripMaker& makeStrip, const StreamPiece& emit);

}  // namespace glintara
