/*
 * Implements the language's text commands on DynString. Searches go through Find, which runs
 * std::search over the bytes from a start offset. Encryption pads the text to 8-byte blocks and
 * runs them through CipherBlocks with a Blowfish schedule built from the key; decryption parses
 * hex back into blocks first. Console input and output use the C standard streams, and CommandLine
 * hands back the runtime's shared commandLine.
 */
#include "text/string_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/runtime_state.h"
#include "text/blowfish.h"

namespace {

constexpr size_t kFormatBuffer = 128;
constexpr int kInputBuffer = 4095;

const char* Find(const DynString& text, size_t from, const DynString& pattern) {
  // An empty pattern gives no match here; FindText answers that case itself. A start equal to the
  // length searches an empty range and finds nothing.
  if (pattern.length == 0 || from > text.length) return nullptr;
  const char* end = text.data + text.length;
  const char* begin = text.data + from;
  const char* patternBegin = pattern.data;
  const char* patternEnd = pattern.data + pattern.length;
  const char* at = std::search(begin, end, patternBegin, patternEnd);
  return at == end ? nullptr : at;
}

// Hex digit value of a lower-case character, -1 for anything else.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Int FindText(const DynString& text, const DynString& pattern, Int start) {
  // A start past the end gives -1, even for the empty pattern. For text "abcabc", pattern "c" and
  // start 3 the result is 5.
  if (start < 0 || static_cast<uint32_t>(start) > text.length) return -1;
  if (pattern.length == 0) return start;
  const char* at = Find(text, static_cast<size_t>(start), pattern);
  return at == nullptr ? -1 : static_cast<Int>(at - text.data);
}

DynString ReplaceText(const DynString& text, const DynString& pattern, const DynString& replacement) {
  DynString result(text);
  if (pattern.length == 0) return result;  // every position would match: nothing to replace
  size_t from = 0;
  while (const char* at = Find(result, from, pattern)) {
    const size_t index = static_cast<size_t>(at - result.data);
    // Equal lengths are patched in place. Otherwise the text is rebuilt from the part before the
    // match, the replacement and the part after it.
    if (replacement.length == pattern.length) {
      std::memcpy(result.data + index, replacement.data, replacement.length);
    } else {
      DynString rebuilt(result, 0, static_cast<Int>(index));
      rebuilt += replacement;
      rebuilt += DynString(result, static_cast<Int>(index + pattern.length), -1);
      result.Swap(rebuilt);
    }
    // Resuming past the replacement keeps a replacement that contains the pattern from matching
    // again: replacing each "a" with "aa" turns "aaa" into "aaaaaa" and stops.
    from = index + replacement.length;  // the search resumes after the replacement
  }
  return result;
}

DynString ToUpperText(const DynString& text) {
  DynString copy(text);
  copy.ToUpper();
  return copy;
}

DynString ToLowerText(const DynString& text) { return text.Lowered(); }

Num CompareNoCase(const DynString& a, const DynString& b) {
  // Byte by byte with ASCII letters lowered, up to the first NUL (as _stricmp does).
  const auto* x = reinterpret_cast<const unsigned char*>(a.CStr());
  const auto* y = reinterpret_cast<const unsigned char*>(b.CStr());
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  while (*x != 0 && lower(*x) == lower(*y)) {
    ++x;
    ++y;
  }
  // The loop stops at the first NUL in either text, since y reaching its NUL while x goes on makes
  // the bytes differ.
  return lower(*x) - lower(*y);
}

Int CharCode(const DynString& text) { return static_cast<unsigned char>(text.data[0]); }

DynString CharText(Int code) {
  DynString text("x");
  text.data[0] = static_cast<char>(code);
  return text;  // length 1 even for the byte 0
}

DynString FormatNumber(Num width, Num decimals, Num value) {
  // A negative precision is not a format; it counts as none.
  const Int w = NumToInt(width);
  const Int d = std::max<Int>(NumToInt(decimals), 0);
  char format[32];
  // Width 8 and decimals 2 give "%8.2f"; width 8 and decimals -3 give "%8.0f".
  std::snprintf(format, sizeof format, "%%%d.%df", static_cast<int>(w), static_cast<int>(d));
  DynString text;
  // Room for 127 characters; snprintf cuts longer output there.
  char* buffer = text.GetBuffer(kFormatBuffer - 1);
  std::snprintf(buffer, kFormatBuffer, format, value);  // never more than the buffer
  text.FixLength();
  return text;
}

Int NumTextLength(Num value) { return static_cast<Int>(DynString(value).length); }
Int IntTextLength(Int value) { return static_cast<Int>(DynString(value).length); }

namespace {

// Runs the cipher over whole 8-byte blocks, each taken as two little-endian
// 32-bit words (the first four bytes the left half).
void CipherBlocks(const DynString& key, std::vector<uint8_t>& bytes, bool encrypt) {
  const vnt::Blowfish cipher(reinterpret_cast<const uint8_t*>(key.data), key.length);
  for (size_t block = 0; block + 8 <= bytes.size(); block += 8) {
    uint8_t* b = &bytes[block];
    uint32_t left = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    uint32_t right = b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
    if (encrypt) {
      cipher.EncryptBlock(left, right);
    } else {
      cipher.DecryptBlock(left, right);
    }
    for (int i = 0; i < 4; ++i) {
      b[i] = static_cast<uint8_t>(left >> (8 * i));
      b[4 + i] = static_cast<uint8_t>(right >> (8 * i));
    }
  }
}

}  // namespace

DynString EncryptText(const DynString& key, const DynString& text) {
  if (key.length == 0 || text.length == 0) return DynString();
  // Rounded up to a multiple of 8: 10 bytes of text become two blocks, 16 bytes.
  std::vector<uint8_t> bytes((text.length + 7) & ~7u, 0);  // the last block padded with zeros
  std::memcpy(bytes.data(), text.data, text.length);
  CipherBlocks(key, bytes, true);
  return DynString(bytes.data(), static_cast<Int>(bytes.size()), false);
}

DynString DecryptText(const DynString& key, DynString& hex) {
  hex.ToLower();
  if (key.length == 0 || hex.length == 0) return DynString();
  for (uint32_t i = 0; i < hex.length; ++i) {
    // Any character that is not a hex digit after lowering gives the empty text.
    if (HexValue(hex.data[i]) < 0) return DynString();
  }
  // Half the text length in bytes; only whole 8-byte blocks decrypt, a
  // stray tail (an odd digit, a partial block) is left out.
  std::vector<uint8_t> bytes(hex.length / 2 / 8 * 8);
  // For example 35 digits give 17 bytes, cut to 16 (two blocks); the 33rd to 35th digits are never
  // read.
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(HexValue(hex.data[2 * i]) << 4 | HexValue(hex.data[2 * i + 1]));
  }
  CipherBlocks(key, bytes, false);
  // The added 0 ends the text for the char* constructor, so a 0 byte inside the decrypted text
  // also cuts it short there.
  bytes.push_back(0);
  return DynString(reinterpret_cast<const char*>(bytes.data()));  // up to the first NUL: the padding goes
}

DynString DecryptText(const DynString& key, const DynString& hex) {
  // The reference overload lowers its argument in place, so a constant hex text is copied first.
  DynString copy(hex);
  return DecryptText(key, copy);
}

DynString CommandLine() { return commandLine; }

Int SplitText(const DynString& text, DynArray<DynString>& tokens, const DynString& delimiters) {
  tokens.Redim(0);
  const std::string separators(delimiters.data, delimiters.length);
  uint32_t at = 0;
  while (at < text.length) {
    while (at < text.length && separators.find(text.data[at]) != std::string::npos) ++at;
    const uint32_t start = at;
    while (at < text.length && separators.find(text.data[at]) == std::string::npos) ++at;
    // Runs of delimiters yield no empty tokens: "a,,b" split at "," gives "a" and "b", a count of
    // 2. Empty delimiters leave the whole text as one token.
    if (at > start) tokens.Push(DynString(text, static_cast<Int>(start), static_cast<Int>(at - start)));
  }
  return tokens.DimSize(0);
}

void PrintOut(const DynString& text) {
  std::printf("%s", text.CStr());
  // Flushed at once so the text appears before the program waits for input or writes to standard
  // error.
  std::fflush(stdout);
}

void PrintErr(const DynString& text) { std::fprintf(stderr, "%s", text.CStr()); }

DynString InputLine() {
  DynString line;
  char* buffer = line.GetBuffer(kInputBuffer);
  buffer[0] = '\0';
  // fgets keeps at most 4094 characters plus the NUL. End of input or a read error leaves the line
  // empty.
  if (std::fgets(buffer, kInputBuffer, stdin) == nullptr) buffer[0] = '\0';
  line.FixLength();
  // Only the line feed is dropped; a carriage return before it stays.
  if (line.length > 0 && line.data[line.length - 1] == '\n') line.Truncate(static_cast<Int>(line.length - 1));
  return line;
}
