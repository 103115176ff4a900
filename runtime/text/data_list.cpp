/*
 * Only one list is current at a time, set by RestoreData, and each read takes its next entry. With
 * no list, or a position outside 0..count-1, the read raises the out-of-data error. A text entry
 * read as a number goes through atof.
 */
#include "text/data_list.h"

#include <cstdlib>

#include "base/error_codes.h"
#include "base/program_end.h"

namespace {

DataList* currentList = nullptr;

const DataEntry& NextEntry() {
  if (currentList == nullptr || currentList->position < 0 || currentList->position >= currentList->count) {
    RaiseRuntimeError(vnt::kErrorOutOfData);
  }
  return currentList->entries[currentList->position++];
}

}  // namespace

void RestoreData(DataList& list) {
  currentList = &list;
  list.position = 0;
}

DynString ReadDataText() {
  const DataEntry& entry = NextEntry();
  return entry.text != nullptr ? DynString(entry.text) : DynString(entry.value);
}

Num ReadDataNum() {
  const DataEntry& entry = NextEntry();
  return entry.text != nullptr ? std::atof(entry.text) : entry.value;
}

Int ReadDataInt() { return NumToInt(ReadDataNum()); }
