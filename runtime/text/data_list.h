// The program's data list: the constants its read statements take in turn.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

struct DataEntry {
  Num value;         // a numeric entry
  const char* text;  // a text entry; null for a numeric one
};

struct DataList {
  const DataEntry* entries;
  Int count;
  Int position;  // the next entry to read
};

// Makes the list current and starts it from its first entry.
void RestoreData(DataList& list);
// The next entry; past the end (or with no list) error 20 ends the program.
DynString ReadDataText();
// The next entry as a number.
Num ReadDataNum();
// The next entry as a whole number.
Int ReadDataInt();
