/*
 * Answers PlatformInfo keys on Linux. The public entry upper-cases the key, keeps the caller's
 * spelling for GLEXT names, and dispatches to small readers that take their sources as arguments.
 * Those sources are the machine-id files for ID, the sysfs power supplies for BATTERY, the locale
 * variables for LOCALE, the XDG user-dirs file for DOCUMENTS, and the GL version and extension
 * string for GLEXT. TIME passes through the input log, so a replayed session sees the recorded
 * text. An unknown key gives "NO_DATA"; an empty key gives "LINUX".
 */
#include "system/platform_info.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/program_interface.h"
#include "platform/input_log.h"
#include "platform/platform.h"

namespace vnt {

namespace {

#include "system/gl_function_table.inc"

constexpr uint32_t kIdMask = 0x194ad2f3;
constexpr uint32_t kNoSerial = 0xfa17ed;
constexpr const char* kNoData = "NO_DATA";

// A missing or empty file gives an empty string; trailing carriage returns and spaces are removed
// so the text compares exactly with "Battery" or "Device".
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::string();
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Language codes by locale language (and territory where it decides).
std::string CodeForLanguage(const std::string& language, const std::string& territory) {
  // Only "en" and "zh" depend on the territory; every other language is looked up in the table
  // alone, and a language not in it gives "us".
  if (language == "en") return territory == "US" ? "UK" : "EN";
  if (language == "zh") return territory == "HK" || territory == "SG" || territory == "MO" ? "ZH" : "CH";
  static const std::unordered_map<std::string, const char*> codes = {
      {"af", "AF"}, {"ar", "AR"},  {"as", "AS"}, {"az", "AZ"}, {"be", "BE"}, {"bn", "BE"},  {"bg", "BG"},
      {"ca", "CA"}, {"cs", "CS"},  {"da", "DA"}, {"de", "DE"}, {"dv", "DI"}, {"el", "EL"},  {"es", "ES"},
      {"et", "ET"}, {"eu", "EU"},  {"fa", "FA"}, {"fi", "FI"}, {"fo", "FO"}, {"fr", "FR"},  {"gl", "GL"},
      {"gu", "GU"}, {"he", "HE"},  {"iw", "HE"}, {"hi", "HI"}, {"hr", "HR"}, {"hu", "HU"},  {"hy", "HY"},
      {"id", "IN"}, {"in", "IN"},  {"is", "IS"}, {"it", "IT"}, {"ja", "JP"}, {"ka", "KA"},  {"kn", "KA"},
      {"kk", "KK"}, {"kok", "KN"}, {"ko", "KO"}, {"ky", "KY"}, {"lt", "LT"}, {"lv", "LV"},  {"ml", "MA"},
      {"mr", "MA"}, {"mk", "MK"},  {"mn", "MO"}, {"ms", "MS"}, {"nl", "NL"}, {"nb", "NO"},  {"nn", "NO"},
      {"no", "NO"}, {"or", "OR"},  {"pa", "PA"}, {"pl", "PL"}, {"pt", "PT"}, {"ro", "RO"},  {"ru", "RU"},
      {"sa", "SA"}, {"sk", "SK"},  {"sl", "SL"}, {"sq", "SQ"}, {"sr", "SR"}, {"sv", "SV"},  {"sw", "SW"},
      {"syr", "SY"}, {"ta", "TA"}, {"te", "TE"}, {"th", "TH"}, {"tr", "TR"}, {"tt", "TT"}, {"uk", "UK"},
      {"ur", "UR"}, {"uz", "UZ"},  {"vi", "VI"}};
  const auto it = codes.find(language);
  return it != codes.end() ? it->second : "us";
}

// The function table, read once: name -> indices into kGlRequirements.
const std::unordered_map<std::string, std::vector<int>>& GLFunctions() {
  // Built on first use from kGlFunctions, one line per function: the name followed by indices, so
  // a line "glName 3 7" maps glName to {3, 7}.
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string, std::vector<int>>();
    std::istringstream lines(kGlFunctions);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      std::vector<int>& requirements = (*t)[name];
      for (int index; fields >> index;) requirements.push_back(index);
    }
    return t;
  }();
  return *table;
}

}  // namespace

std::string MachineIdText(const std::string& root) {
  uint32_t serial = kNoSerial;
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const std::string id = FirstLine(root + file);
    // Only the first eight characters must be hex digits; the first file that has them is used,
    // and kNoSerial remains when neither file does.
    if (id.size() >= 8 && std::all_of(id.begin(), id.begin() + 8, [](char c) { return std::isxdigit(c) != 0; })) {
      serial = static_cast<uint32_t>(std::strtoul(id.substr(0, 8).c_str(), nullptr, 16));
      break;
    }
  }
  const uint32_t id = serial ^ kIdMask;
  char text[16];
  // The bytes are printed low byte first: an id of 0x11223344 gives "44332211".
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, id >> 24);
  return text;
}

std::string BatteryText(const std::string& powerSupplyFolder) {
  std::vector<platform::DirectoryEntry> entries;
  platform::ReadDirectory(powerSupplyFolder, entries);
  // Sorting by name makes the chosen battery independent of the order in which the directory is
  // listed.
  std::sort(entries.begin(), entries.end(),
            [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) { return a.name < b.name; });
  for (const platform::DirectoryEntry& entry : entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string supply = powerSupplyFolder + "/" + entry.name;
    // A battery of the machine; a mouse's or pad's battery has the scope "Device".
    if (FirstLine(supply + "/type") != "Battery" || FirstLine(supply + "/scope") == "Device") continue;
    const std::string capacity = FirstLine(supply + "/capacity");
    // atoi normalises the text before it is formatted: "87" stays "87", and non-numeric text
    // becomes "0".
    if (!capacity.empty()) return std::to_string(std::atoi(capacity.c_str()));
  }
  return "255";
}

std::string FormatLocalTime(const std::tm& time) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1,
                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::string LocaleCodeFor(const std::string& locale) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const size_t underscore = name.find('_');
  const std::string language = name.substr(0, underscore);
  const std::string territory = underscore != std::string::npos ? name.substr(underscore + 1) : std::string();
  if (language.empty() || language == "C" || language == "POSIX") return "us";
  return CodeForLanguage(language, territory);
}

std::string DocumentsFolder(const std::string& home, const std::string& configHome) {
  if (home.empty()) return kNoData;
  auto withoutSlash = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  const std::string config = configHome.empty() ? home + "/.config" : configHome;
  // When the file is missing, the stream fails, the loop never runs, and the code falls through to
  // the Documents check.
  std::ifstream dirs(config + "/user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    const size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    std::string value = line.substr(at + key.size());
    // Example: the line XDG_DOCUMENTS_DIR="$HOME/Docs/" with home /home/u gives "/home/u/Docs";
    // only a leading $HOME is expanded.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty()) return withoutSlash(value);
  }
  std::error_code error;
  if (std::filesystem::is_directory(home + "/Documents", error)) return withoutSlash(home + "/Documents");
  return withoutSlash(home);
}

namespace {
bool NoGLContext() { return false; }
}  // namespace

// Defaults to a function that always answers false, so "GLEXT:" keys give "0" until the Engine
// installs its own check.
bool (*glContextReady)() = NoGLContext;

bool GLFunctionAvailable(const std::string& name) {
  if (!glContextReady()) return false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) return false;
  int major = 0, minor = 0;
  // "4.6.0 vendor" parses as 4 and 6; an unparsable string leaves both at 0, so only extension
  // requirements can then succeed.
  std::sscanf(version, "%d.%d", &major, &minor);
  const auto& functions = GLFunctions();
  const auto it = functions.find(name);
  if (it == functions.end()) return false;
  const char* extensions = CurrentExtensionString();
  // One requirement is enough: GL_VERSION_3_3 is met by 3.3 or 4.0, and any other requirement must
  // appear as a whole word in the extension string.
  for (const int index : it->second) {
    const char* requirement = kGlRequirements[index];
    int needMajor = 0, needMinor = 0;
    if (std::sscanf(requirement, "GL_VERSION_%d_%d", &needMajor, &needMinor) == 2) {
      if (major > needMajor || (major == needMajor && minor >= needMinor)) return true;
    } else if (HasWholeWord(extensions, requirement)) {
      return true;
    }
  }
  return false;
}

}  // namespace vnt

DynString PlatformInfo(DynString& key) {
  using namespace vnt;
  // The original spelling is saved before ToUpper, so the function name after "GLEXT:" is looked
  // up exactly as written, because the map lookup is case-sensitive.
  const std::string written(key.CStr());
  key.ToUpper();
  const std::string upper(key.CStr());
  if (upper.empty()) return "LINUX";
  if (upper.compare(0, 6, "GLEXT:") == 0) return GLFunctionAvailable(written.substr(6)) ? "1" : "0";
  if (upper == "ID") return MachineIdText("").c_str();
  if (upper == "DEVICE") return "DESKTOP";
  if (upper == "TIME") {
    // While replaying, the recorded text replaces the clock; while recording, the text read here
    // is logged, so a replay gets the recorded answers.
    if (platform::Replaying()) return platform::ReplayText(platform::InputKind::DateText).c_str();
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // std::localtime can return null; TIME then answers "NO_DATA", and that text is logged as
    // well.
    const std::string text = local != nullptr ? FormatLocalTime(*local) : kNoData;
    if (platform::Recording()) platform::LogText(platform::InputKind::DateText, text);
    return text.c_str();
  }
  if (upper == "BATTERY") return BatteryText("/sys/class/power_supply").c_str();
  if (upper == "COMPILED") return ProgramBuildStamp();
  if (upper == "HOSTID") return ProgramHostId();
  if (upper == "LOCALE") {
    // The variables are checked in the order LC_ALL, LC_MESSAGES, LANG; an unset or empty variable
    // passes to the next one, and "us" is the answer when all three are unset or empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && value[0] != '\0') return LocaleCodeFor(value).c_str();
    }
    return "us";
  }
  if (upper == "DOCUMENTS") {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return DocumentsFolder(home != nullptr ? home : "", config != nullptr ? config : "").c_str();
  }
  return kNoData;
}

DynString PlatformInfo(const DynString& key) {
  // Works on a copy, so the caller's const key is not upper-cased.
  DynString copy(key);
  return PlatformInfo(copy);
}
