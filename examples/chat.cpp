// A chat over a network session. Start one copy with "host" and others with
// "join <address>"; each creates a player and shows what everybody types.
// Without arguments the example hosts.
// Keys: type a line and press Enter to send it; Escape ends.
#include "vantrel.h"

void ProgramMain() {
  const DynString args = CommandLine();
  Int ok = 0;
  if (args.length > 5 && DynString(args, 0, 4) == "join") {
    ok = SessionJoin(DynString(args, 5, static_cast<Int>(args.length) - 5), 0);
  } else {
    ok = SessionHost(0);
  }
  const Int me = ok != 0 ? SessionAddPlayer("player") : 0;
  DynArray<DynString> lines;
  lines.Dim(20);
  Int count = 0;
  DynString typing = "";
  const Int players = ok != 0 ? SessionPlayerCount() : 0;
  for (;;) {
    for (DynString text = SessionReceive(me); text.length > 0; text = SessionReceive(me)) {
      lines.At(count % 20) = DynString(SessionLastSender()) + ": " + text;
      ++count;
    }
    const DynString c = InKey();
    if (c.length > 0 && CharCode(c) == 10) {
      if (typing.length > 0) SessionSend(me, 0, typing);
      lines.At(count % 20) = DynString("me: ") + typing;
      ++count;
      typing = "";
    } else if (c.length > 0 && CharCode(c) == 8) {
      if (typing.length > 0) typing = DynString(typing, 0, static_cast<Int>(typing.length) - 1);
    } else {
      typing = typing + c;
    }
    ClearScreen(0x301818);
    PrintText(ok != 0 ? DynString("session player ") + me + ", " + players + " players" : DynString("no session"), 8, 8);
    const Int first = count > 20 ? count - 20 : 0;
    for (Int i = first; i < count; ++i) PrintText(lines.At(i % 20), 8, 32 + (i - first) * 10);
    PrintText(DynString("> ") + typing + "_", 8, 460);
    PresentFrame();
  }
}
