// A small set of enumeration members held as a bit pattern: member k is bit 2^k, so the
// set's value is the same number a Win32-style flag word or a Pascal-style set would hold.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace glintara {

// Set of members of the enumeration E (whose values are bit numbers 0 … 8·sizeof(Bits)−1),
// stored in Bits.
template <typename E, typename Bits>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> members) {
    for (E m : members) bits_ = static_cast<Bits>(bits_ | Bit(m));
  }
  static constexpr EnumSet FromValue(Bits value) {
    EnumSet s;
    s.bits_ = value;
    return s;
  }

  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr Bits Value() const { return bits_; }
  constexpr EnumSet& Include(E m) {
    bits_ = static_cast<Bits>(bits_ | Bit(m));
    return *this;
  }
  constexpr EnumSet& Exclude(E m) {
    bits_ = static_cast<Bits>(bits_ & ~Bit(m));
    return *this;
  }
  friend constexpr bool operator==(EnumSet a, EnumSet b) { return a.bits_ == b.bits_; }

 private:
  static constexpr Bits Bit(E m) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(m)); }
  Bits bits_ = 0;
};

}  // namespace glintara
