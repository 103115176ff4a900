// Text from outside the program (files written on other systems) made fit
// for the platform's UTF-8 interfaces.
#include "text/text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace vnt {

namespace {

// True when `text` is UTF-8; a sequence cut off by the end of the text (as a
// byte limit can leave it) still counts, and validLength stops before it.
bool ValidUtf8(const std::string& text, size_t& validLength) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra;
    if (c < 0x80) {
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    const size_t available = std::min(extra, text.size() - i - 1);
    for (size_t k = 1; k <= available; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (available < extra) {
      validLength = i;
      return true;
    }
    i += extra + 1;
  }
  validLength = text.size();
  return true;
}

void AppendCodePoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 code points of the bytes 0x80..0x9F; the five unassigned
// bytes keep their own value.
const uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

unsigned char FirstCharacterAsWindows1252(const std::string& utf8) {
  if (utf8.empty()) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
  uint32_t cp;
  if (b[0] < 0x80) {
    cp = b[0];
  } else if ((b[0] & 0xE0) == 0xC0 && utf8.size() >= 2 && (b[1] & 0xC0) == 0x80) {
    cp = (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
  } else if ((b[0] & 0xF0) == 0xE0 && utf8.size() >= 3 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
    cp = (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
  } else {
    return 0;
  }
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252High[i] == cp && cp >= 0x100) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

std::string TextToUtf8(const std::string& text) {
  size_t validLength = 0;
  if (ValidUtf8(text, validLength)) return text.substr(0, validLength);
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    AppendCodePoint(out, c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : c);
  }
  return out;
}

}  // namespace vnt
