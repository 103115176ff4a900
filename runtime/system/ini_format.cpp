/*
 * Converts between INI text and IniSection vectors: ParseIni walks the lines, gathers entries
 * under the current name and appends them as a section at each header and at the end; WriteIni
 * emits sections in two passes. IniNamesEqual is the case-insensitive comparison used for both
 * section and key names.
 */
#include "system/ini_format.h"

namespace vnt {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool EndsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '='; }

// A section without entries is dropped; entries is cleared after the move so it can collect the
// next section.
void AppendSection(std::vector<IniSection>& sections, const std::string& name, std::vector<IniEntry>& entries) {
  if (entries.empty()) return;
  sections.push_back(IniSection{name, std::move(entries)});
  entries.clear();
}

}  // namespace

std::vector<IniSection> ParseIni(const char* data, size_t size) {
  std::vector<IniSection> sections;
  std::vector<IniEntry> entries;
  std::string current;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && data[end] != '\n') ++end;
    const char* line = data + at;
    const size_t length = end - at;
    at = end + 1;

    size_t i = 0;
    while (i < length && (Blank(line[i]) || line[i] == '\r')) ++i;
    if (i == length || line[i] == ';') continue;
    if (line[i] == '[') {
      AppendSection(sections, current, entries);
      ++i;
      while (i < length && Blank(line[i])) ++i;
      size_t nameEnd = i;
      while (nameEnd < length && !EndsName(line[nameEnd])) ++nameEnd;
      std::string name(line + i, nameEnd - i);
      if (!name.empty() && name.back() == ']') name.pop_back();
      // "[]" keeps the previous name, so its keys form another section of that name.
      if (!name.empty()) current = std::move(name);
      continue;
    }
    size_t keyEnd = i;
    while (keyEnd < length && !EndsName(line[keyEnd])) ++keyEnd;
    size_t j = keyEnd;
    while (j < length && Blank(line[j])) ++j;
    // "key" alone or "key x=1" has no '=' right after the key and its blanks, so the line is
    // skipped.
    if (j == length || line[j] != '=') continue;
    ++j;
    while (j < length && Blank(line[j])) ++j;
    size_t valueEnd = length;
    while (valueEnd > j && static_cast<unsigned char>(line[valueEnd - 1]) < 32) --valueEnd;
    if (valueEnd == j) continue;
    entries.push_back(IniEntry{std::string(line + i, keyEnd - i), std::string(line + j, valueEnd - j)});
  }
  AppendSection(sections, current, entries);
  return sections;
}

std::string WriteIni(const std::vector<IniSection>& sections) {
  std::string text;
  // An unnamed section is written under "[]", which reads back as the empty name because no named
  // header precedes it.
  for (const bool unnamed : {true, false}) {
    for (const IniSection& section : sections) {
      if (section.name.empty() != unnamed) continue;
      text += "[" + section.name + "]\r\n";
      for (const IniEntry& entry : section.entries) text += entry.key + "=" + entry.value + "\r\n";
    }
  }
  return text;
}

bool IniNamesEqual(const std::string& a, const char* b, size_t bLength) {
  if (a.size() != bLength) return false;
  for (size_t i = 0; i < bLength; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const std::string* FindIniValue(const std::vector<IniSection>& sections, const std::string& section,
                                const std::string& key) {
  for (const IniSection& s : sections) {
    if (!IniNamesEqual(s.name, section.data(), section.size())) continue;
    for (const IniEntry& entry : s.entries) {
      if (IniNamesEqual(entry.key, key.data(), key.size())) return &entry.value;
    }
    return nullptr;  // the first matching section decides
  }
  return nullptr;
}

}  // namespace vnt
