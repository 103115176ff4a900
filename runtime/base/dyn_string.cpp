/*
 * Implements DynString, a byte string that keeps its own length and always ends in a NUL. Every
 * empty string made by SetEmpty points at one shared static buffer with capacity 0, so text only
 * gets stored after Reserve, Append or Assign has allocated a private buffer. Release frees only
 * such private buffers. Capacity counts the terminator, and growth rounds up to multiples of 16.
 * Assignments build a copy and swap it in. Text comparisons go through strcmp, and comparisons
 * with numbers parse the text with atof or atoi.
 */
#include "base/dyn_string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The one buffer every empty string points at. Nothing writes through it and
// it is never freed.
const char kSharedEmpty[1] = {'\0'};

char* SharedEmpty() { return const_cast<char*>(kSharedEmpty); }

// This gives room for n characters plus a NUL: n = 14 gives 16, and n = 15 gives 32.
uint32_t GrowthCapacity(uint32_t n) { return ((n + 1) & ~15u) + 16; }

}  // namespace

// Capacity 0 marks the shared buffer. Truncate and FixLength then write nothing, and Reserve
// treats the string as needing a fresh buffer.
void DynString::SetEmpty() {
  data = SharedEmpty();
  capacity = 0;
  length = 0;
}

void DynString::Release() {
  // Only the buffer is freed; the caller must set data, capacity and length afterwards.
  if (data != nullptr && data != kSharedEmpty) delete[] data;
}

DynString::DynString() { SetEmpty(); }

DynString::DynString(const char* text) {
  SetEmpty();
  // A null pointer and "" both leave the string on the shared empty buffer.
  if (text == nullptr) return;
  const size_t len = std::strlen(text);
  if (len == 0) return;
  Reserve(static_cast<uint32_t>(len), false);
  std::memcpy(data, text, len);
  length = static_cast<uint32_t>(len);
  data[length] = '\0';
}

DynString::DynString(const DynString& other) {
  SetEmpty();
  if (other.length == 0) return;
  Reserve(other.length, false);
  std::memcpy(data, other.data, other.length);
  length = other.length;
  data[length] = '\0';
}

DynString::DynString(DynString&& other) noexcept {
  SetEmpty();
  Swap(other);
}

DynString::DynString(const DynString& source, Int start, Int count) {
  SetEmpty();
  const int64_t sourceLength = source.length;
  // A negative count takes the rest of the source, and the span is clipped at the source's end.
  // For example, "hello" with start 1 and count 10 gives "ello". A start that is negative or past
  // the end gives an empty string.
  int64_t n = count < 0 ? sourceLength : count;
  if (int64_t{start} + n > sourceLength) n = sourceLength - start;
  if (n > 0 && start < sourceLength && start >= 0) {
    Reserve(static_cast<uint32_t>(n + 1), true);
    std::memcpy(data, source.data + start, static_cast<size_t>(n));
    length = static_cast<uint32_t>(n);
    data[length] = '\0';
  }
}

DynString::DynString(Int value) {
  SetEmpty();
  SetIntText(value);
}

DynString::DynString(Num value) {
  SetEmpty();
  AppendNumberText(value);
}

DynString::DynString(float value) : DynString(static_cast<Num>(value)) {}

DynString::DynString(const unsigned char* bytes, Int count, bool upper) {
  SetEmpty();
  if (bytes == nullptr || count <= 0) return;
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Each byte becomes two digits, high nibble first. For example, the byte 0xAB with upper gives
  // "AB", and FixLength then counts 2 x count characters.
  Reserve(2u * static_cast<uint32_t>(count), false);
  for (Int i = 0; i < count; ++i) {
    data[2 * i] = digits[bytes[i] >> 4];
    data[2 * i + 1] = digits[bytes[i] & 15];
  }
  data[2 * count] = '\0';
  FixLength();
}

DynString::~DynString() {
  Release();
  // The zeroed fields must really be written, so that a second destruction
  // finds nothing to free; plain stores to an object whose lifetime is ending
  // may be dropped by the optimiser, volatile ones may not.
  char* volatile& volatileData = data;
  volatile uint32_t& volatileCapacity = capacity;
  volatile uint32_t& volatileLength = length;
  volatileData = nullptr;
  volatileCapacity = 0;
  volatileLength = 0;
}

void DynString::Swap(DynString& other) noexcept {
  std::swap(data, other.data);
  std::swap(capacity, other.capacity);
  std::swap(length, other.length);
}

// The copy is made before the swap, so assigning a string to itself stays correct; the old buffer
// is freed when `copy` is destroyed.
DynString& DynString::operator=(const DynString& other) {
  DynString copy(other);
  Swap(copy);
  return *this;
}

// The moved-from string is left empty, on the shared buffer, by the move constructor's SetEmpty
// and swap.
DynString& DynString::operator=(DynString&& other) noexcept {
  if (this != &other) {
    DynString taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

DynString& DynString::operator=(const char* text) {
  DynString copy(text);
  Swap(copy);
  return *this;
}

void DynString::Assign(const char* text) {
  // The new text is copied before the old buffer is released, so assigning a
  // string its own text (or a part of it) stays safe.
  const size_t len = text == nullptr ? 0 : std::strlen(text);
  char* fresh = nullptr;
  if (len > 0) {
    fresh = new char[len + 1];
    std::memcpy(fresh, text, len);
    fresh[len] = '\0';
  }
  Release();
  if (fresh == nullptr) {
    SetEmpty();
    return;
  }
  data = fresh;
  capacity = static_cast<uint32_t>(len + 1);
  length = static_cast<uint32_t>(len);
}

// Nothing happens when n is 0 or the capacity already holds n plus a NUL. Without keep the old
// text is dropped, but length is left as it was, so callers either start empty or recount with
// FixLength.
void DynString::Reserve(uint32_t n, bool keep) {
  if (n == 0) return;
  if (capacity >= n + 1) return;
  const uint32_t newCapacity = GrowthCapacity(n);
  char* fresh = new char[newCapacity];
  if (keep && length > 0) {
    std::memcpy(fresh, data, length);
    fresh[length] = '\0';
  } else {
    fresh[0] = '\0';
  }
  Release();
  data = fresh;
  capacity = newCapacity;
}

// The returned buffer holds at least n characters plus a NUL, with the current text kept. Length
// is not updated here; FixLength recounts it after a write.
char* DynString::GetBuffer(uint32_t n) {
  Reserve(n, true);
  return data;
}

// The length is counted only up to the capacity. For example, with capacity 16 and no NUL among
// the 16 bytes, the length becomes 15 and byte 15 is overwritten with a NUL. On the shared buffer
// strnlen reads nothing and the length becomes 0.
void DynString::FixLength() {
  const uint32_t count = static_cast<uint32_t>(strnlen(data, capacity));
  if (count != 0 && count >= capacity) {
    length = capacity - 1;
    data[length] = '\0';
  } else {
    length = count;
  }
}

// A negative n, or one at or past the capacity, leaves the string unchanged. On the shared empty
// buffer nothing is written.
void DynString::Truncate(Int n) {
  if (n >= 0 && static_cast<uint32_t>(n) < capacity) {
    data[n] = '\0';
    length = static_cast<uint32_t>(n);
  }
}

DynString& DynString::Append(const char* text, uint32_t count) {
  if (count == 0) return *this;
  if (capacity < length + count + 1) {
    // Grow as Reserve does, but copy the added text before the old buffer is
    // released: `text` may point into this string's own buffer.
    const uint32_t newCapacity = GrowthCapacity(length + count);
    char* fresh = new char[newCapacity];
    std::memcpy(fresh, data, length);
    std::memcpy(fresh + length, text, count);
    Release();
    data = fresh;
    capacity = newCapacity;
  } else {
    // memmove is used because `text` may lie inside this buffer.
    std::memmove(data + length, text, count);
  }
  length += count;
  data[length] = '\0';
  return *this;
}

DynString& DynString::operator+=(const DynString& text) { return Append(text.data, text.length); }

DynString& DynString::operator+=(const char* text) {
  if (text == nullptr) return *this;
  return Append(text, static_cast<uint32_t>(std::strlen(text)));
}

DynString& DynString::operator+=(Int value) { return *this += DynString(value); }
DynString& DynString::operator+=(Num value) { return *this += DynString(value); }
DynString& DynString::operator+=(float value) { return *this += DynString(value); }

void DynString::SetIntText(Int value) {
  // 16 bytes hold any value printed as an int; "-2147483648" is 11 characters.
  Reserve(15, false);
  std::snprintf(data, capacity, "%d", static_cast<int>(value));
  FixLength();
}

void DynString::AppendNumberText(Num value) {
  // Ten significant digits in general notation; a lone ".0" becomes "0" and a
  // trailing decimal point is dropped, so 3.0 reads "3".
  Reserve(63, false);
  // For example, 1.0/3 prints "0.3333333333" and 1e20 prints "1e+20".
  std::snprintf(data, capacity, "%.10g", value);
  if (std::strcmp(data, ".0") == 0) {
    std::strcpy(data, "0");
  } else {
    const size_t len = std::strlen(data);
    if (len > 0 && data[len - 1] == '.') data[len - 1] = '\0';
  }
  FixLength();
}

void DynString::ToLower() {
  for (uint32_t i = 0; i < length; ++i) {
    if (data[i] >= 'A' && data[i] <= 'Z') data[i] = static_cast<char>(data[i] - 'A' + 'a');
  }
}

void DynString::ToUpper() {
  for (uint32_t i = 0; i < length; ++i) {
    if (data[i] >= 'a' && data[i] <= 'z') data[i] = static_cast<char>(data[i] - 'a' + 'A');
  }
}

DynString DynString::Lowered() const {
  DynString copy(*this);
  copy.ToLower();
  return copy;
}

void DynString::TrimControlTail() {
  // Bytes that read as at most 31 when taken as signed 8-bit values: the
  // control characters and also 128..255.
  while (length > 0 && static_cast<signed char>(data[length - 1]) <= 31) {
    --length;
    data[length] = '\0';
  }
}

// A null pointer compares as the empty string.
int DynString::Compare(const char* text) const { return std::strcmp(data, text ? text : ""); }

// Unparsable text reads as 0, so "abc" compares equal to 0 and "12x" to 12.
int DynString::CompareNumber(Num value) const {
  const Num own = ToNum();
  return own < value ? -1 : (own > value ? 1 : 0);
}

int DynString::CompareNumber(Int value) const {
  const Int own = ToInt();
  return own < value ? -1 : (own > value ? 1 : 0);
}

Num DynString::ToNum() const { return std::atof(data); }
Int DynString::ToInt() const { return std::atoi(data); }

// Length() recounts up to the first NUL, so it is shorter than the length field when the text
// holds a NUL byte.
uint32_t DynString::Length() const { return static_cast<uint32_t>(std::strlen(data)); }

DynString operator+(const DynString& a, const DynString& b) { return DynString(a) += b; }
DynString operator+(const DynString& a, const char* b) { return DynString(a) += b; }
DynString operator+(const char* a, const DynString& b) { return DynString(a) += b; }
DynString operator+(const DynString& a, Int b) { return DynString(a) += b; }
DynString operator+(Int a, const DynString& b) { return DynString(a) += b; }
DynString operator+(const DynString& a, Num b) { return DynString(a) += b; }
DynString operator+(Num a, const DynString& b) { return DynString(a) += b; }
DynString operator+(const DynString& a, float b) { return DynString(a) += b; }
DynString operator+(float a, const DynString& b) { return DynString(a) += b; }

// Comparison between two DynStrings goes by length and bytes, so bytes after a NUL count. The
// const char* forms use strcmp and stop at the first NUL.
bool operator==(const DynString& a, const DynString& b) {
  return a.length == b.length && std::memcmp(a.data, b.data, a.length) == 0;
}
bool operator!=(const DynString& a, const DynString& b) { return !(a == b); }

bool operator==(const DynString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const DynString& b) { return b.Compare(a) == 0; }
bool operator!=(const DynString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const DynString& b) { return b.Compare(a) != 0; }

// With the DynString on the right, its comparison is reversed into 0 op Compare. For example, "a"
// < "b" becomes 0 < Compare of "b" with "a", which is positive, so true.
#define VNT_DEFINE_TEXT_COMPARISON(op)                                                              \
  bool operator op(const DynString& a, const DynString& b) { return a.Compare(b.data) op 0; }     \
  bool operator op(const DynString& a, const char* b) { return a.Compare(b) op 0; }               \
  bool operator op(const char* a, const DynString& b) { return 0 op b.Compare(a); }
VNT_DEFINE_TEXT_COMPARISON(<)
VNT_DEFINE_TEXT_COMPARISON(<=)
VNT_DEFINE_TEXT_COMPARISON(>)
VNT_DEFINE_TEXT_COMPARISON(>=)
#undef VNT_DEFINE_TEXT_COMPARISON

#define VNT_DEFINE_NUMBER_COMPARISON(op)                                                                     \
  bool operator op(const DynString& a, Num b) { return a.CompareNumber(b) op 0; }                          \
  bool operator op(Num a, const DynString& b) { return 0 op b.CompareNumber(a); }                          \
  bool operator op(const DynString& a, float b) { return a.CompareNumber(static_cast<Num>(b)) op 0; }      \
  bool operator op(float a, const DynString& b) { return 0 op b.CompareNumber(static_cast<Num>(a)); }      \
  bool operator op(const DynString& a, Int b) { return a.CompareNumber(b) op 0; }                          \
  bool operator op(Int a, const DynString& b) { return 0 op b.CompareNumber(a); }
VNT_DEFINE_NUMBER_COMPARISON(==)
VNT_DEFINE_NUMBER_COMPARISON(!=)
VNT_DEFINE_NUMBER_COMPARISON(<)
VNT_DEFINE_NUMBER_COMPARISON(<=)
VNT_DEFINE_NUMBER_COMPARISON(>)
VNT_DEFINE_NUMBER_COMPARISON(>=)
#undef VNT_DEFINE_NUMBER_COMPARISON
