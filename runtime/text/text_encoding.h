// Conversions of text encodings.
#pragma once

#include <string>

namespace vnt {

// Windows-1252 bytes to UTF-8; valid UTF-8 is returned unchanged (a
// character cut off by the end of the text is dropped).
std::string TextToUtf8(const std::string& text);
// The first character of UTF-8 text as one Windows-1252 byte; 0 for empty
// or invalid text and for a character Windows-1252 cannot hold.
unsigned char FirstCharacterAsWindows1252(const std::string& utf8);

}  // namespace vnt
