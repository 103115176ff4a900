// DynString: the language's string value. An 8-bit, NUL-terminated buffer with
// explicit length and capacity, copied by value. Empty strings share one
// read-only buffer and own no memory.
#pragma once

#include <cstdint>

#include "base/types.h"

class DynString {
 public:
  char* data;         // always NUL-terminated at data[length]
  uint32_t capacity;  // bytes allocated; 0 when data is the shared empty buffer
  uint32_t length;    // characters before the terminator

  DynString();
  DynString(const char* text);  // NOLINT: text literals convert implicitly
  DynString(const DynString& other);
  DynString(DynString&& other) noexcept;
  // Substring of `source`: `count` characters from `start`; a negative count
  // means "to the end"; anything outside the text gives the empty string.
  DynString(const DynString& source, Int start, Int count);
  explicit DynString(Int value);
  explicit DynString(Num value);
  explicit DynString(float value);
  // Hex text of `count` bytes, two digits per byte, high nibble first.
  DynString(const unsigned char* bytes, Int count, bool upper);
  ~DynString();

  DynString& operator=(const DynString& other);  // copy and swap
  DynString& operator=(DynString&& other) noexcept;
  DynString& operator=(const char* text);        // copy and swap
  // Releases the old buffer and allocates exactly strlen(text) + 1 bytes.
  void Assign(const char* text);
  void Swap(DynString& other) noexcept;

  // Grows the buffer to hold n characters plus the terminator, in 16-byte
  // steps; `keep` preserves the current text. Never shrinks.
  void Reserve(uint32_t n, bool keep);
  // Reserves n characters and returns the buffer for a direct write; call
  // FixLength afterwards.
  char* GetBuffer(uint32_t n);
  // Recomputes length after a direct write into the buffer.
  void FixLength();
  void Truncate(Int n);

  DynString& Append(const char* text, uint32_t count);
  DynString& operator+=(const DynString& text);
  DynString& operator+=(const char* text);
  DynString& operator+=(Int value);
  DynString& operator+=(Num value);
  DynString& operator+=(float value);

  void ToLower();
  void ToUpper();
  DynString Lowered() const;
  void TrimControlTail();

  // strcmp of the two texts.
  int Compare(const char* text) const;
  // -1, 0 or 1 comparing the text's numeric value with a number.
  int CompareNumber(Num value) const;
  int CompareNumber(Int value) const;

  Num ToNum() const;
  Int ToInt() const;

  const char* CStr() const { return data; }
  // Length up to the first NUL.
  uint32_t Length() const;

 private:
  void SetEmpty();
  void Release();
  void AppendNumberText(Num value);
  void SetIntText(Int value);
};

// Concatenation: every pairing of text with text or a number.
DynString operator+(const DynString& a, const DynString& b);
DynString operator+(const DynString& a, const char* b);
DynString operator+(const char* a, const DynString& b);
DynString operator+(const DynString& a, Int b);
DynString operator+(Int a, const DynString& b);
DynString operator+(const DynString& a, Num b);
DynString operator+(Num a, const DynString& b);
DynString operator+(const DynString& a, float b);
DynString operator+(float a, const DynString& b);

// Two strings are equal when their lengths and all their bytes match
// (embedded NULs included).
bool operator==(const DynString& a, const DynString& b);
bool operator!=(const DynString& a, const DynString& b);

// Text comparisons in byte order (strcmp); each yields true or false.
bool operator==(const DynString& a, const char* b);
bool operator==(const char* a, const DynString& b);
bool operator!=(const DynString& a, const char* b);
bool operator!=(const char* a, const DynString& b);
#define VNT_DECLARE_TEXT_COMPARISON(op)                    \
  bool operator op(const DynString& a, const DynString& b); \
  bool operator op(const DynString& a, const char* b);      \
  bool operator op(const char* a, const DynString& b);
VNT_DECLARE_TEXT_COMPARISON(<)
VNT_DECLARE_TEXT_COMPARISON(<=)
VNT_DECLARE_TEXT_COMPARISON(>)
VNT_DECLARE_TEXT_COMPARISON(>=)
#undef VNT_DECLARE_TEXT_COMPARISON

// Text against a number: the text is converted (atof for Num and float, atoi
// for Int) and compared numerically.
#define VNT_DECLARE_NUMBER_COMPARISON(op)      \
  bool operator op(const DynString& a, Num b); \
  bool operator op(Num a, const DynString& b); \
  bool operator op(const DynString& a, float b); \
  bool operator op(float a, const DynString& b); \
  bool operator op(const DynString& a, Int b); \
  bool operator op(Int a, const DynString& b);
VNT_DECLARE_NUMBER_COMPARISON(==)
VNT_DECLARE_NUMBER_COMPARISON(!=)
VNT_DECLARE_NUMBER_COMPARISON(<)
VNT_DECLARE_NUMBER_COMPARISON(<=)
VNT_DECLARE_NUMBER_COMPARISON(>)
VNT_DECLARE_NUMBER_COMPARISON(>=)
#undef VNT_DECLARE_NUMBER_COMPARISON
