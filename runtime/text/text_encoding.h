// Conversions of text encodings.
#pragma once

#include <string>

namespace vnt {

// Windows-1252 bytes to UTF-8; valid UTF-8 is returned unchanged (a
// character cut off by the end of the text is dropped).
std::string TextToUtf8(const std::string& text);

}  // namespace vnt
