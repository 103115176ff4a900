// The program's INI table: one settings file at a time, read into memory,
// changed by section and key, and written back when another file is opened
// and at process exit. Names match without regard to ASCII case; the first
// matching section, and in it the first matching key, wins.
#pragma once

#include <vector>

#include "base/dyn_string.h"
#include "system/ini_format.h"

namespace vnt {

struct IniTable {
  DynString iniName;  // as the program gave it; empty when none is open
  bool iniDirty = false;
  std::vector<IniSection> sections;
};

// Writes the table back when it changed and names a file (not a memory
// name): to a new file beside it, then moved over the old one, so a write
// that fails leaves the old file as it was.
void WriteBackIni(IniTable& table);
// The program's table, open from IniOpen until the engine closes it.
IniTable& ProgramIniTable();
// The same write-back for the program's table.
void FlushIniTable();
// Writes the program's table back and empties it: the engine's end.
void CloseIniTable();

}  // namespace vnt

// Writes the current table back if needed, then loads `name` (a file, a
// package member or a "mem://" name); an empty name just closes the table.
void IniOpen(const DynString& name);
// The value of the key in the section, or `fallback`.
DynString IniGet(const DynString& section, const DynString& key, const DynString& fallback);
// Sets a value; an empty value removes an existing key (a missing one is
// added empty); an empty key removes the whole section.
void IniPut(const DynString& section, const DynString& key, const DynString& value);
