// PlatformInfo: what the program can ask about the machine, by key.
#pragma once

#include <ctime>
#include <string>

#include "base/dyn_string.h"

namespace vnt {
// The readers behind the keys, each taking what it reads from as arguments.
// "ID": from root + /etc/machine-id, else root + /var/lib/dbus/machine-id.
std::string MachineIdText(const std::string& root);
// "BATTERY": the charge of the first battery (by name) under the power-supply
// folder that is not a device's own; "255" when there is none.
std::string BatteryText(const std::string& powerSupplyFolder);
// "TIME": year-month-day hour:minute:second, zero-padded.
std::string FormatLocalTime(const std::tm& time);
// "LOCALE": the two-letter code for a locale name (de_AT.UTF-8 gives "DE");
// "us" for C, POSIX, empty or a language without a code.
std::string LocaleCodeFor(const std::string& locale);
// "DOCUMENTS": the documents folder for a home and a configuration folder
// (empty: home/.config); "NO_DATA" without a home.
std::string DocumentsFolder(const std::string& home, const std::string& configHome);
// "GLEXT:name": true when the current GL context provides the function (its
// GL version or one of its extensions requires it).
bool GLFunctionAvailable(const std::string& name);
// Whether the program's GL context is made and set up: the Engine installs
// its answer; false without one.
extern bool (*glContextReady)();
}  // namespace vnt

// The answer for a key; the key text is upper-cased in place.
DynString PlatformInfo(DynString& key);
DynString PlatformInfo(const DynString& key);
