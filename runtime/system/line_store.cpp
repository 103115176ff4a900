#include "system/line_store.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "system/exit_write_back.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

// The store holds every line of its file, each whole: the commands reach
// lines 0..255, and the lines beyond are kept untouched so that a write-back
// never shortens the file.
struct LineStore {
  DynString fileName;
  std::vector<std::string> lines;
  bool dirty = false;
};

// Never destroyed: the exit hook may write it back after static objects
// made later than the hook have been destroyed.
LineStore& Store() {
  static LineStore* store = new LineStore();
  return *store;
}

void WriteBack(LineStore& store) {
  if (store.fileName.length == 0 || !store.dirty || IsMemoryName(store.fileName.CStr())) return;
  FileReader writer;
  if (OpenWriter(writer, store.fileName)) {
    for (const std::string& text : store.lines) {
      const std::string line = text + "\r\n";
      if (!WriteBytes(writer, line.data(), line.size())) break;
    }
    CloseReader(writer);
  }
  store.dirty = false;
}

void Load(LineStore& store, const DynString& file) {
  DynString resolved;
  ResolveFile(packages[0], file, resolved, true);
  FileReader reader;
  if (!OpenReader(reader, resolved)) {
    SetErrorCode(kErrorNoSuchFile);
    return;
  }
  std::string data(static_cast<size_t>(reader.size), '\0');
  size_t got = 0;
  ReadBytes(reader, data.data(), data.size(), &got);
  data.resize(got);
  CloseReader(reader);
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find('\n', at);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    store.lines.push_back(std::move(line));
    at = end + 1;
  }
}

// Makes `file` the store's file, writing the previous one back when changed.
void SwitchTo(const DynString& file) {
  LineStore& store = Store();
  InstallExitWriteBack(ExitStep::LineStore, FlushLineStore);
  if (store.fileName.length > 0 && store.fileName == file) return;
  WriteBack(store);
  store.lines.clear();
  store.dirty = false;
  store.fileName = file;
  Load(store, file);
}

bool IndexOutside(Int index) { return index < 0 || index >= kLineStoreLines; }

}  // namespace

void FlushLineStore() { WriteBack(Store()); }

}  // namespace vnt

DynString GetFileLine(const DynString& file, Int index) {
  using namespace vnt;
  errorCode = 0;
  if (IndexOutside(index)) {
    errorCode = kErrorOutOfMemory;
    return "NO_DATA";
  }
  SwitchTo(file);
  if (errorCode == kErrorNoSuchFile) return "NO_FILE";
  const std::vector<std::string>& lines = Store().lines;
  std::string line = static_cast<size_t>(index) < lines.size() ? lines[index] : std::string();
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 31) line.pop_back();
  if (line.empty()) return "NO_DATA";
  return DynString(line.c_str());
}

Num GetFileLineNum(const DynString& file, Int index) { return GetFileLine(file, index).ToNum(); }
Int GetFileLineInt(const DynString& file, Int index) { return GetFileLine(file, index).ToInt(); }

void SetFileLine(const DynString& file, Int index, const DynString& text) {
  using namespace vnt;
  if (IndexOutside(index)) {
    errorCode = kErrorOutOfMemory;
    return;
  }
  SwitchTo(file);
  std::vector<std::string>& lines = Store().lines;
  if (static_cast<size_t>(index) >= lines.size()) lines.resize(static_cast<size_t>(index) + 1);
  lines[index].assign(text.CStr());  // up to the first NUL
  Store().dirty = true;
}
