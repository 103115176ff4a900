#include "system/directory_listing.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "text/string_commands.h"

namespace vnt {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Without regard to case; names equal that way by their bytes, so the order is fixed.
bool Before(const std::string& a, const std::string& b) {
  const Num order = CompareNoCase(DynString(a.c_str()), DynString(b.c_str()));
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0;
  size_t star = std::string::npos, resume = 0;  // the last '*' and where its run ends in the name
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;  // a run of '*' is one
      star = p;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' ? name[n] != '.' : Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      // Back to the last '*', which takes one more character.
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace vnt

Num ListDirectory(const DynString& pattern, DynArray<DynString>& names) {
  using namespace vnt;
  std::vector<platform::DirectoryEntry> entries;
  if (!platform::ReadDirectory(".", entries)) {
    names.Dim(0);
    return 0;
  }
  const std::string wanted(pattern.CStr());
  std::vector<std::string> directories, files;
  for (const platform::DirectoryEntry& entry : entries) {
    if (entry.directory) {
      directories.push_back(entry.name);
    } else if (MatchesPattern(wanted, entry.name)) {
      files.push_back(entry.name);
    }
  }
  std::sort(directories.begin(), directories.end(), Before);
  std::sort(files.begin(), files.end(), Before);
  const auto total = static_cast<Int>(directories.size() + files.size());
  names.Dim(total);
  Int at = 0;
  for (const std::string& name : directories) names.At(at++) = DynString(name.c_str());
  for (const std::string& name : files) names.At(at++) = DynString(name.c_str());
  return static_cast<Num>(directories.size()) * 65536 + static_cast<Num>(files.size());
}
