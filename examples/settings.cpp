// A settings file and a directory listing: the window colour and a counter
// kept in "example.ini" (written back when the program ends), and the files
// of the current directory.
// Keys: C changes the colour, Escape ends.
#include "vantrel.h"

void ProgramMain() {
  IniOpen("example.ini");
  Int colour = IniGet("window", "colour", "4210752").ToInt();
  const Int starts = IniGet("window", "starts", "0").ToInt() + 1;
  IniPut("window", "starts", DynString(starts));
  DynArray<DynString> names;
  const Num files = ListDirectory("*", names);
  Int wasC = 0;
  for (;;) {
    const Int c = KeyDown(46);
    if (c != 0 && wasC == 0) {
      colour = (colour + 0x203010) % 0x1000000;
      IniPut("window", "colour", DynString(colour));
    }
    wasC = c;
    ClearScreen(colour);
    PrintText(DynString("started ") + starts + " times; colour " + colour + " (C changes it)", 8, 8);
    PrintText(DynString(NumToInt(files)) + " names here:", 8, 24);
    for (Int i = 0; i < names.dim1 && i < 40; ++i) PrintText(names.At(i), 16, 40 + i * 10);
    PresentFrame();
  }
}
