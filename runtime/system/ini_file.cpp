/*
 * Holds the program's one INI table: IniOpen writes back a changed previous table and loads the
 * new file through package resolution and ParseIni; IniGet and IniPut search it by
 * case-insensitive name, and IniPut marks it dirty. Both register FlushIniTable as an exit step,
 * and write-back goes through WriteIni and ReplaceFileContents; memory names are read but never
 * written.
 */
#include "system/ini_file.h"

#include <string>

#include "system/exit_write_back.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {


bool SameName(const std::string& a, const DynString& b) { return IniNamesEqual(a, b.data, b.length); }

std::string Bytes(const DynString& text) { return std::string(text.data, text.length); }

// Only the first matching section is found, and index receives its position.
IniSection* FindSection(IniTable& table, const DynString& name, size_t* index = nullptr) {
  for (size_t i = 0; i < table.sections.size(); ++i) {
    if (SameName(table.sections[i].name, name)) {
      if (index != nullptr) *index = i;
      return &table.sections[i];
    }
  }
  return nullptr;
}

bool Load(const DynString& name, std::vector<IniSection>& sections) {
  DynString resolved;
  // Resolved against packages[0] so package members load; the table keeps the unresolved name.
  ResolveFile(packages[0], name, resolved, true);
  FileReader reader;
  if (!OpenReader(reader, resolved)) return false;
  std::string text(static_cast<size_t>(reader.size), '\0');
  size_t got = 0;
  // A short read is parsed as far as it got instead of failing the load.
  ReadBytes(reader, text.data(), text.size(), &got);
  CloseReader(reader);
  sections = ParseIni(text.data(), got);
  return true;
}

IniTable programTable;

IniTable* Table() { return &programTable; }

}  // namespace

void WriteBackIni(IniTable& table) {
  if (!table.iniDirty || table.iniName.length == 0) return;
  if (IsMemoryName(table.iniName.CStr())) {
    table.iniDirty = false;  // a memory file is never written
    return;
  }
  const std::string text = WriteIni(table.sections);
  if (!ReplaceFileContents(PlatformPath(table.iniName), text.data(), text.size())) {
    return;  // the old file stays as it was; the table stays changed
  }
  table.iniDirty = false;
}

IniTable& ProgramIniTable() { return programTable; }

void CloseIniTable() {
  WriteBackIni(programTable);
  programTable = IniTable{};
}

void FlushIniTable() {
  if (IniTable* table = Table()) WriteBackIni(*table);
}

}  // namespace vnt

void IniOpen(const DynString& name) {
  using namespace vnt;
  IniTable* table = Table();
  if (table == nullptr) return;
  InstallExitWriteBack(ExitStep::IniTable, FlushIniTable);
  // Must come before the clear below, which discards the previous sections.
  WriteBackIni(*table);
  table->sections.clear();
  table->iniDirty = false;
  // Kept even when the load fails, so a later change and write-back creates that file.
  table->iniName = name;
  if (name.length == 0) return;
  // A file that cannot be read gives an empty table under its name.
  Load(name, table->sections);
}

DynString IniGet(const DynString& section, const DynString& key, const DynString& fallback) {
  using namespace vnt;
  IniTable* table = Table();
  IniSection* s = table != nullptr ? FindSection(*table, section) : nullptr;
  if (s != nullptr) {
    for (const IniEntry& entry : s->entries) {
      if (SameName(entry.key, key)) return DynString(entry.value.c_str());
    }
  }
  return fallback;
}

void IniPut(const DynString& section, const DynString& key, const DynString& value) {
  using namespace vnt;
  IniTable* table = Table();
  if (table == nullptr) return;
  InstallExitWriteBack(ExitStep::IniTable, FlushIniTable);
  size_t index = 0;
  IniSection* s = FindSection(*table, section, &index);
  if (key.length == 0) {
    // The whole section goes; the last section takes its place.
    if (s == nullptr) return;
    // Moving the last section in avoids shifting but reorders; e.g. removing A from [A, B, C]
    // leaves [C, B].
    if (index + 1 != table->sections.size()) table->sections[index] = std::move(table->sections.back());
    table->sections.pop_back();
    table->iniDirty = true;
    return;
  }
  if (s == nullptr) {
    table->sections.push_back(IniSection{Bytes(section), {}});
    s = &table->sections.back();
  }
  auto& entries = s->entries;
  size_t at = 0;
  while (at < entries.size() && !SameName(entries[at].key, key)) ++at;
  if (at == entries.size()) {
    // A new key is added even with an empty value; it is written out, but ParseIni skips it on
    // reading.
    entries.push_back(IniEntry{Bytes(key), Bytes(value)});
  } else if (value.length > 0) {
    entries[at].value = Bytes(value);
  } else {
    // The entry goes; the last entry takes its place.
    if (at + 1 != entries.size()) entries[at] = std::move(entries.back());
    entries.pop_back();
  }
  // Every path reaching here changed the table, so the next write-back will save it.
  table->iniDirty = true;
}
