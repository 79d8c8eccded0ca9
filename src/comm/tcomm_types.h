// The values of TComm's line properties and event mask.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tarnwick::comm {

enum TCommParityBits : std::uint8_t { cpbNone, cpbOdd, cpbEven, cpbMark, cpbSpace };
enum TCommByteSize : std::uint8_t { cbs4, cbs5, cbs6, cbs7, cbs8 };
enum TCommStopBits : std::uint8_t { csb1, csb15, csb2 };
enum TCommFlowControl : std::uint8_t { cfcDtrDsr, cfcRtsCts, cfcXonXoff };
enum TCommEvents : std::uint8_t {
  evRxchar,
  evRxflag,
  evTxempty,
  evCts,
  evDsr,
  evRlsd,
  evBreak,
  evErr,
  evRing,
  evPerr
};

// A set of enumeration elements stored as bits: element i is bit 2^i, which
// for TCommEvents matches the event bits other serial drivers use.
template <typename E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> elements) {
    for (E e : elements)
      Include(e);
  }
  static constexpr TEnumSet FromBits(std::uint32_t bits) {
    TEnumSet set;
    set.bits_ = bits;
    return set;
  }
  constexpr bool Contains(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
  constexpr void Include(E e) { bits_ |= 1u << static_cast<unsigned>(e); }
  constexpr void Exclude(E e) { bits_ &= ~(1u << static_cast<unsigned>(e)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr TEnumSet operator&(TEnumSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr TEnumSet operator|(TEnumSet other) const { return FromBits(bits_ | other.bits_); }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  std::uint32_t bits_ = 0;
};

using TCommFlowControls = TEnumSet<TCommFlowControl>;
using TCommEventMask = TEnumSet<TCommEvents>;

}  // namespace tarnwick::comm
