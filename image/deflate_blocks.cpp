// The deflate block reader: a bit reader, canonical Huffman tables with a 10-bit lookup and a
// slow path for longer codes, and the walk through stored, fixed and dynamic blocks.
#include "image/deflate_blocks.h"

#include <array>

namespace glintara {
namespace {

// Reads bits from the low end of each byte; past the end it reads zeros.
class TBitReader {
 public:
  TBitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint32_t Peek(int count) {
    while (held_ < count) {
      const std::uint64_t byte = next_ < size_ ? data_[next_] : 0;
      ++next_;
      buffer_ |= byte << held_;
      held_ += 8;
    }
    return static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << count) - 1));
  }
  void Skip(int count) {
    Peek(count);
    buffer_ >>= count;
    held_ -= count;
  }
  std::uint32_t Read(int count) {
    const std::uint32_t bits = count == 0 ? 0 : Peek(count);
    Skip(count);
    return bits;
  }
  // To the next byte boundary.
  void Align() { Skip(held_ % 8); }
  // The offset of the next bit to be read.
  std::uint64_t Position() const { return static_cast<std::uint64_t>(next_) * 8 - static_cast<std::uint64_t>(held_); }
  // Skips whole bytes (at a byte boundary).
  void SkipBytes(std::size_t count) {
    const std::uint64_t target = Position() + count * 8;
    buffer_ = 0;
    held_ = 0;
    next_ = static_cast<std::size_t>(target / 8);
  }
  // Whether more bits were taken than the stream has.
  bool Overrun() const { return Position() > static_cast<std::uint64_t>(size_) * 8; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;  // the next byte to load
  std::uint64_t buffer_ = 0;
  int held_ = 0;          // bits in buffer_
};

constexpr int kFastBits = 10;
constexpr int kMostBits = 15;

// A canonical Huffman code: a table of the codes of up to kFastBits bits, and the counts and
// symbols of every length for the longer ones.
class THuffman {
 public:
  // False for lengths that over-subscribe the code (an incomplete code is allowed).
  bool Build(const std::uint8_t* lengths, int symbols) {
    count_.fill(0);
    for (int s = 0; s < symbols; ++s) ++count_[lengths[s]];
    count_[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMostBits; ++len) {
      left = left * 2 - count_[len];
      if (left < 0) return false;
    }
    std::array<int, kMostBits + 2> offset{};
    for (int len = 1; len <= kMostBits; ++len) offset[len + 1] = offset[len] + count_[len];
    for (int s = 0; s < symbols; ++s)
      if (lengths[s] != 0) symbol_[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    // The fast table: each code of up to kFastBits bits, bit-reversed as the stream holds it,
    // at every index that starts with it.
    fast_.fill(0);
    int code = 0, index = 0;
    for (int len = 1; len <= kFastBits; ++len) {
      for (int i = 0; i < count_[len]; ++i, ++code, ++index) {
        int reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
        for (int fill = reversed; fill < (1 << kFastBits); fill += 1 << len)
          fast_[static_cast<std::size_t>(fill)] = static_cast<std::uint32_t>(symbol_[index]) << 4 | static_cast<std::uint32_t>(len);
      }
      code <<= 1;
    }
    return true;
  }

  // The next symbol; -1 for bits that are no code.
  int Decode(TBitReader& in) const {
    const std::uint32_t entry = fast_[in.Peek(kFastBits)];
    if ((entry & 15) != 0) {
      in.Skip(static_cast<int>(entry & 15));
      return static_cast<int>(entry >> 4);
    }
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMostBits; ++len) {
      code |= static_cast<int>(in.Read(1));
      const int count = count_[len];
      if (code - count < first) return symbol_[static_cast<std::size_t>(index + (code - first))];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  std::array<int, kMostBits + 1> count_{};
  std::array<std::uint16_t, 288> symbol_{};
  std::array<std::uint32_t, 1 << kFastBits> fast_{};  // symbol << 4 | length, 0 for longer codes
};

constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Skips the codes of one compressed block up to and with its end-of-block code.
bool SkipCodes(TBitReader& in, const THuffman& lengths, const THuffman& distances) {
  for (;;) {
    const int symbol = lengths.Decode(in);
    if (symbol < 0 || symbol > 285 || in.Overrun()) return false;
    if (symbol == 256) return true;
    if (symbol < 256) continue;
    in.Skip(kLengthExtra[static_cast<std::size_t>(symbol - 257)]);
    const int distance = distances.Decode(in);
    if (distance < 0 || distance > 29) return false;
    in.Skip(kDistanceExtra[static_cast<std::size_t>(distance)]);
  }
}

bool ReadDynamicCodes(TBitReader& in, THuffman& lengths, THuffman& distances) {
  static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  const int lengthCount = static_cast<int>(in.Read(5)) + 257;
  const int distanceCount = static_cast<int>(in.Read(5)) + 1;
  const int codeCount = static_cast<int>(in.Read(4)) + 4;
  if (lengthCount > 286 || distanceCount > 30) return false;
  std::uint8_t codeLengths[19] = {};
  for (int i = 0; i < codeCount; ++i) codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in.Read(3));
  THuffman codes;
  if (!codes.Build(codeLengths, 19)) return false;
  std::uint8_t all[286 + 30] = {};
  for (int i = 0; i < lengthCount + distanceCount;) {
    const int symbol = codes.Decode(in);
    if (symbol < 0 || in.Overrun()) return false;
    if (symbol < 16) {
      all[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (i == 0) return false;
      value = all[i - 1];
      repeat = 3 + static_cast<int>(in.Read(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(in.Read(3));
    } else {
      repeat = 11 + static_cast<int>(in.Read(7));
    }
    if (i + repeat > lengthCount + distanceCount) return false;
    while (repeat-- > 0) all[i++] = value;
  }
  if (all[256] == 0) return false;  // no end-of-block code
  return lengths.Build(all, lengthCount) && distances.Build(all + lengthCount, distanceCount);
}

}  // namespace

bool FindLastBlock(const std::uint8_t* data, std::size_t size, TLastBlock& last) {
  TBitReader in(data, size);
  THuffman lengths, distances;
  for (;;) {
    const std::uint64_t header = in.Position();
    const bool final = in.Read(1) == 1;
    const std::uint32_t type = in.Read(2);
    if (type == 0) {
      in.Align();
      const std::uint32_t length = in.Read(16);
      const std::uint32_t complement = in.Read(16);
      if ((length ^ 0xFFFF) != complement) return false;
      in.SkipBytes(length);
    } else if (type == 1) {
      std::uint8_t fixed[288 + 30];
      for (int s = 0; s < 288; ++s) fixed[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      for (int s = 0; s < 30; ++s) fixed[288 + s] = 5;
      if (!lengths.Build(fixed, 288) || !distances.Build(fixed + 288, 30) || !SkipCodes(in, lengths, distances))
        return false;
    } else if (type == 2) {
      if (!ReadDynamicCodes(in, lengths, distances) || !SkipCodes(in, lengths, distances)) return false;
    } else {
      return false;
    }
    if (in.Overrun()) return false;
    if (final) {
      last = {header, in.Position()};
      return (last.end + 7) / 8 == size;
    }
  }
}

}  // namespace glintara
