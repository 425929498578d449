// Where the blocks of a raw deflate stream (RFC 1951) lie, found by reading their headers and
// codes without inflating: for joining streams compressed apart into one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glintara {

// Bit offsets in a complete raw deflate stream, counted from bit 0 of byte 0 (bits are read
// from the low end of each byte, as deflate packs them).
struct TLastBlock {
  std::uint64_t header = 0;  // the last block's first header bit: its final-block flag
  std::uint64_t end = 0;     // just past the last block's end-of-block code
};

// Reads the `size` bytes of a raw deflate stream block by block, decoding its codes but
// copying nothing, to find its last block. False when the bytes are no complete, valid stream.
bool FindLastBlock(const std::uint8_t* data, std::size_t size, TLastBlock& last);

}  // namespace glintara
