/*
 * Reads and sets environment variables through the C library and the platform layer.
 */
#include "system/environment.h"

#include <cstdlib>
#include <string>

#include "platform/platform.h"

DynString GetEnv(const DynString& name) {
  if (name.length == 0) {
    std::string all;
    for (const std::string& entry : vnt::platform::EnvironmentEntries()) all += entry + "\n";
    return DynString(all.c_str());
  }
  const char* value = std::getenv(name.CStr());
  return DynString(value != nullptr ? value : "");
}

void PutEnv(DynString& name, const DynString& value) {
  name += "=";
  name += value;
  const std::string entry(name.CStr());
  // Split at the first '=': name "A" and value "x=y" give "A=x=y", so the value keeps its own '='.
  const size_t equals = entry.find('=');
  vnt::platform::SetEnvironment(entry.substr(0, equals), entry.substr(equals + 1));
}

void PutEnv(const DynString& name, const DynString& value) {
  DynString copy(name);
  PutEnv(copy, value);
}
