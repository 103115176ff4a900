// The INI text format: sections of key=value lines. Parsing and writing work
// on bytes (names and values may hold any byte but the line feed), so that
// what is written reads back as the same table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vnt {

struct IniEntry {
  std::string key;
  std::string value;
};

struct IniSection {
  std::string name;  // empty for keys before the first header
  std::vector<IniEntry> entries;
};

// Parses INI text. Lines end at a line feed and may be of any length. ';'
// starts a comment; "[name]" starts a section (the name ends at white space
// or '=', one final ']' is dropped, an empty name keeps the current one); a
// key line is key = value with the value's trailing control characters
// removed. A line without '=', an empty value, or a header without entries
// adds nothing; a repeated header makes a second section.
std::vector<IniSection> ParseIni(const char* data, size_t size);
// The table as INI text: sections without a name first (so their keys do
// not fall into a named section on reading), "[name]" and "key=value" lines
// ended by CR LF.
std::string WriteIni(const std::vector<IniSection>& sections);

// Section and key names compare equal ignoring ASCII case.
bool IniNamesEqual(const std::string& a, const char* b, size_t bLength);
// The value of the first matching key in the first matching section, or null.
const std::string* FindIniValue(const std::vector<IniSection>& sections, const std::string& section,
                                const std::string& key);

}  // namespace vnt
