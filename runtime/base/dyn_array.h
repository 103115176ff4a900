// DynArray: the language's array. Up to four dimensions, sizes set at run
// time, bounds-checked access, value semantics. Bounds and allocation
// failures leave through the runtime error exit (codes 9 and 7).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "base/dyn_string.h"
#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/types.h"

namespace vnt {

// How many slots an array allocates for a number of elements.
enum class CapacityRule {
  RoundTo8,   // (count & ~7) + 8: always at least one spare slot
  RoundTo64,  // (count & ~63) + 64
  Exact,      // count
};

// Per element type: the capacity rule and how many slots fit inside the array
// object itself (small arrays need no heap allocation).
template <typename T>
struct ArrayTraits {
  static constexpr CapacityRule rule = CapacityRule::RoundTo64;
  static constexpr int inlineSlots = 0;
};
template <>
struct ArrayTraits<Num> {
  static constexpr CapacityRule rule = CapacityRule::RoundTo8;
  static constexpr int inlineSlots = 16;
};
template <>
struct ArrayTraits<Int> {
  static constexpr CapacityRule rule = CapacityRule::RoundTo8;
  static constexpr int inlineSlots = 8;
};

// The exact-capacity forms of the number arrays: no slack.
template <typename T>
struct ExactArrayTraits;
template <>
struct ExactArrayTraits<Num> {
  static constexpr CapacityRule rule = CapacityRule::Exact;
  static constexpr int inlineSlots = 16;
};
template <>
struct ExactArrayTraits<Int> {
  static constexpr CapacityRule rule = CapacityRule::Exact;
  static constexpr int inlineSlots = 8;
};

template <typename T, int N>
struct InlineSlots {
  T slots[N] = {};
  T* get() { return slots; }
  const T* get() const { return slots; }
};
template <typename T>
struct InlineSlots<T, 0> {
  T* get() { return nullptr; }
  const T* get() const { return nullptr; }
};

// Element count of a shape: max(d1, 0) x max(1, d2) x max(1, d3) x max(1, d4),
// or -1 when it does not fit in 32 bits.
int64_t ArrayElementCount(Int d1, Int d2, Int d3, Int d4);
// Slots allocated for a count under a rule, or -1 when that does not fit in 32 bits.
int64_t ArrayCapacityFor(int64_t count, CapacityRule rule);
// Index steps that Redim copies along a dimension with overlap m: m when
// positive, only index 0 when m is 0, none when a size was negative.
constexpr Int OverlapSteps(Int m) { return m > 0 ? m : (m == 0 ? 1 : 0); }

}  // namespace vnt

template <typename T, typename Traits = vnt::ArrayTraits<T>>
class DynArray {
 public:
  T* data = nullptr;
  uint32_t stride1 = 0;
  uint32_t stride2 = 0;
  uint32_t stride3 = 0;
  Int dim1 = 0, dim2 = 0, dim3 = 0, dim4 = 0;
  Int dimCount = 0;
  Int capacity = 0;

  DynArray() { data = storage_.get(); }
  DynArray(const DynArray& other) : DynArray() { CopyFrom(other); }
  DynArray& operator=(const DynArray& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~DynArray() { ReleaseHeap(); }

  // Sets the shape and clears every element.
  void Dim(Int d1, Int d2 = 0, Int d3 = 0, Int d4 = 0) {
    if (d1 < 1) d1 = 0;
    const int64_t count = vnt::ArrayElementCount(d1, d2, d3, d4);
    const int64_t needed = count < 0 ? -1 : vnt::ArrayCapacityFor(count, Traits::rule);
    if (needed < 0) RaiseRuntimeError(vnt::kErrorOutOfMemory);
    if (!(capacity >= needed && d1 > 0)) {
      ReleaseHeap();
      if (needed <= Traits::inlineSlots) {
        data = storage_.get();
      } else {
        data = new (std::nothrow) T[static_cast<size_t>(needed)]();
        if (data == nullptr) {
          data = storage_.get();
          capacity = 0;
          RaiseRuntimeError(vnt::kErrorOutOfMemory);
        }
      }
      capacity = static_cast<Int>(needed);
    }
    ClearSlots();
    SetShape(d1, d2, d3, d4);
  }

  // Sets the shape and keeps the elements where the old and new shapes overlap.
  void Redim(Int d1, Int d2 = 0, Int d3 = 0, Int d4 = 0) {
    if (d1 < 1) {
      dim1 = dim2 = dim3 = dim4 = 0;
      stride1 = stride2 = stride3 = 0;
      dimCount = 0;
      return;
    }
    DynArray fresh;
    fresh.Dim(d1, d2, d3, d4);
    const Int m1 = std::min(dim1, d1), m2 = std::min(dim2, d2), m3 = std::min(dim3, d3), m4 = std::min(dim4, d4);
    // Copy the overlap; a dimension that either shape leaves unused is
    // copied at index 0 only.
    const Int n2 = vnt::OverlapSteps(m2), n3 = vnt::OverlapSteps(m3), n4 = vnt::OverlapSteps(m4);
    for (Int l = 0; l < n4; ++l) {
      for (Int k = 0; k < n3; ++k) {
        for (Int j = 0; j < n2; ++j) {
          for (Int i = 0; i < m1; ++i) fresh.At(i, j, k, l) = At(i, j, k, l);
        }
      }
    }
    if (OnHeap() && fresh.OnHeap()) {
      Swap(fresh);  // the old buffer leaves with `fresh`
    } else {
      Dim(d1, d2, d3, d4);
      const int64_t count = vnt::ArrayElementCount(d1, d2, d3, d4);
      for (int64_t s = 0; s < count; ++s) std::swap(data[s], fresh.data[s]);
    }
  }

  // A bounds-checked element. A negative first index counts from the end.
  T& At(Int i, Int j = 0, Int k = 0, Int l = 0) {
    if (i < 0) i += dim1;
    if (!InBounds(i, j, k, l)) RaiseRuntimeError(vnt::kErrorOutOfBounds);
    return data[i + static_cast<int64_t>(j) * stride1 + static_cast<int64_t>(k) * stride2 +
                static_cast<int64_t>(l) * stride3];
  }
  const T& At(Int i, Int j = 0, Int k = 0, Int l = 0) const { return const_cast<DynArray*>(this)->At(i, j, k, l); }

  // Size of dimension n (0..3); 0 for any other n.
  Int DimSize(Int n) const {
    switch (n) {
      case 0: return dim1;
      case 1: return dim2;
      case 2: return dim3;
      case 3: return dim4;
      default: return 0;
    }
  }

  // Appends one element to a one-dimensional array.
  void Push(const T& value) {
    if (dim2 != 0) RaiseRuntimeError(vnt::kErrorUnknown);
    T copy(value);  // `value` may be an element of this array
    Redim(dim1 + 1);
    std::swap(At(dim1 - 1), copy);
  }

  // Dim(n), then the elements from a list (array literals).
  void DimFromList(Int n, std::initializer_list<T> values) {
    Dim(n);
    Int i = 0;
    for (const T& value : values) {
      if (i >= dim1) break;
      data[i++] = value;
    }
  }

  bool OnHeap() const { return data != nullptr && data != storage_.get(); }

 private:
  bool InBounds(Int i, Int j, Int k, Int l) const {
    if (data == nullptr || dimCount == 0) return false;
    if (i < 0 || j < 0 || k < 0 || l < 0) return false;
    if (i >= dim1) return false;
    // An unused dimension takes only index 0: any other would step past the
    // elements the array holds.
    if (dim2 != 0 ? j >= dim2 : j != 0) return false;
    if (dim3 != 0 ? k >= dim3 : k != 0) return false;
    if (dim4 != 0 ? l >= dim4 : l != 0) return false;
    return true;
  }

  void SetShape(Int d1, Int d2, Int d3, Int d4) {
    dim1 = d1;
    dim2 = d2;
    dim3 = d3;
    dim4 = d4;
    stride1 = static_cast<uint32_t>(dim1);
    stride2 = static_cast<uint32_t>(dim1) * static_cast<uint32_t>(d2);
    stride3 = stride2 * static_cast<uint32_t>(d3);
    dimCount = dim4 != 0 ? 4 : dim3 != 0 ? 3 : dim2 != 0 ? 2 : dim1 != 0 ? 1 : 0;
  }

  void ClearSlots() {
    for (Int s = 0; s < capacity; ++s) data[s] = T();
  }

  void ReleaseHeap() {
    if (OnHeap()) delete[] data;
    data = storage_.get();
    capacity = 0;
  }

  void Swap(DynArray& other) {
    // Only called when both arrays hold heap buffers.
    std::swap(data, other.data);
    std::swap(stride1, other.stride1);
    std::swap(stride2, other.stride2);
    std::swap(stride3, other.stride3);
    std::swap(dim1, other.dim1);
    std::swap(dim2, other.dim2);
    std::swap(dim3, other.dim3);
    std::swap(dim4, other.dim4);
    std::swap(dimCount, other.dimCount);
    std::swap(capacity, other.capacity);
  }

  void CopyFrom(const DynArray& other) {
    Dim(other.dim1, other.dim2, other.dim3, other.dim4);
    const int64_t count = vnt::ArrayElementCount(dim1, dim2, dim3, dim4);
    for (int64_t s = 0; s < count; ++s) data[s] = other.data[s];
  }

  vnt::InlineSlots<T, Traits::inlineSlots> storage_;
};

// The exact-capacity number arrays.
template <typename T>
using ExactDynArray = DynArray<T, vnt::ExactArrayTraits<T>>;

// The check a compiled program puts on its own one-dimensional array
// accesses: a negative index counts from the end once; an index still outside
// the array, or an array without storage, ends the program with error 9.
template <typename T, typename Traits>
T& CompiledElement(DynArray<T, Traits>& array, Int i) {
  if (i < 0) i += array.dim1;
  if (array.data == nullptr || array.capacity == 0 || i < 0 || i >= array.dim1) RaiseRuntimeError(vnt::kErrorOutOfBounds);
  return array.data[i];
}
