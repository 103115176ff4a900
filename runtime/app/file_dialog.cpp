/*
 * Shows the desktop file chooser for FileDialog. The '|' filter becomes description and pattern
 * pairs, and the window is hidden while the chooser runs. Afterwards the working directory and the
 * window or fullscreen mode are put back. When no chooser is found or nothing is picked, the
 * result is "NO_FILE".
 */
#include "app/file_dialog.h"

#include <string>
#include <vector>

#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "platform/platform.h"

namespace {

constexpr const char* kNoFile = "NO_FILE";

// "Text|*.txt;*.ini|All|*.*" as pairs: a pair without patterns gets "*";
// ';' between patterns becomes a blank; "*.*" becomes "*" (names without a
// dot would not match it here).
std::vector<vnt::platform::FileFilter> SplitFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<vnt::platform::FileFilter> filters;
  for (size_t i = 0; i < parts.size(); i += 2) {
    // A last description with no patterns, such as "All", gets "*"; "Text|*.txt;*.ini" gives the
    // pair ("Text", "*.txt *.ini").
    std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "*";
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    std::string cleaned;
    size_t at = 0;
    while (at < patterns.size()) {
      size_t end = patterns.find(' ', at);
      if (end == std::string::npos) end = patterns.size();
      std::string one = patterns.substr(at, end - at);
      if (one == "*.*") one = "*";
      // Empty pieces from doubled blanks or separators are dropped.
      if (!one.empty()) cleaned += (cleaned.empty() ? "" : " ") + one;
      at = end + 1;
    }
    filters.push_back({parts[i], cleaned.empty() ? "*" : cleaned});
  }
  return filters;
}

}  // namespace

DynString FileDialog(Int open, const DynString& filter) {
  using namespace vnt;
  const std::string chooser = platform::FindFileChooser();
  if (chooser.empty()) return kNoFile;
  const std::string directory = platform::CurrentDirectory();
  // Read before HideWindow, which clears the flag, so that the mode can be restored afterwards.
  const bool fullscreen = engine != nullptr && engine->fullscreenActive;
  if (engine != nullptr && engine->window != nullptr) HideWindow(*engine);  // clears the fullscreen flag
  std::string chosen;
  const bool picked =
      platform::RunFileChooser(chooser, open != 0, SplitFilter(std::string(filter.data, filter.length)), directory, chosen);
  // The directory is restored whether or not a file was picked, so relative paths resolve as they
  // did before the dialog.
  platform::SetCurrentDirectory(directory);
  if (engine != nullptr && engine->window != nullptr) {
    if (fullscreen) {
      SetScreenMode(engine->width, engine->height, 1);
    } else {
      PlaceWindow(*engine);
    }
  }
  if (!picked) return kNoFile;
  // Backslashes become '/' so that the returned path uses one separator style.
  for (char& c : chosen) {
    if (c == '\\') c = '/';
  }
  return DynString(chosen.c_str());
}
