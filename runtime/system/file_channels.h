// The program's eight file channels (0..7) and their typed reads and writes.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"
#include "system/file_reader.h"

namespace vnt {

constexpr Int kChannelCount = 8;
extern FileReader fileChannels[kChannelCount];

// Closes every channel (at shutdown).
void CloseAllFileChannels();

}  // namespace vnt

// The lowest channel (0 to 7) with no file open, or -1.
Int FreeChannel();
// mode > 0: read (package members too); 0: write anew; < 0: append.
// Returns 1, or 0 with error code 3 set.
Int OpenFile(Int channel, const DynString& name, Int mode);
// Closes the channel's file (writes are on disk from then on).
void CloseFile(Int channel);
// 1 once the channel's position has reached the end of its file, else 0.
Int EndOfFile(Int channel);
// The channel's position, in bytes from the start of the file.
Int FilePosition(Int channel);
// mode > 0: from the current position; < 0: from the end; 0: from the start.
void SeekFile(Int channel, Int offset, Int mode);

// Reads a signed byte at the channel's position and moves past it.
Int ReadInt8(Int channel);
// Reads an unsigned byte.
Int ReadUInt8(Int channel);
// Reads a signed 16-bit number, least significant byte first.
Int ReadInt16(Int channel);
// Reads an unsigned 16-bit number, least significant byte first.
Int ReadUInt16(Int channel);
// Reads a signed 32-bit number, least significant byte first.
Int ReadInt32(Int channel);
// Reads a 32-bit IEEE floating-point number.
Num ReadFloat32(Int channel);
// Reads a 64-bit IEEE floating-point number.
Num ReadFloat64(Int channel);
// Reads `count` bytes into `text` as they are, NUL bytes included ("" for a
// count below 1).
void ReadBytesText(Int channel, DynString& text, Int count);
// Reads one line (ended by LF or CR LF, at most 1023 characters a piece)
// into `text`; past the end of the file, a runtime error 3.
void ReadLine(Int channel, DynString& text);
// Reads one line and gives it as a number.
Num ReadLineNum(Int channel);
// Reads one line and gives it as a whole number.
Int ReadLineInt(Int channel);

// Writes the low byte of the value.
void WriteUInt8(Int channel, Int value);
// Writes the value as 16 bits, least significant byte first.
void WriteInt16(Int channel, Int value);
// Writes the value as 32 bits, least significant byte first.
void WriteInt32(Int channel, Int value);
// Writes the value as a 32-bit IEEE floating-point number.
void WriteFloat32(Int channel, Num value);
// Writes the value as a 64-bit IEEE floating-point number.
void WriteFloat64(Int channel, Num value);
// Writes the text's bytes, nothing added.
void WriteText(Int channel, const DynString& text);
// Writes the text and a CR LF.
void WriteLine(Int channel, const DynString& text);
// Writes a number as text and a CR LF.
void WriteLineNum(Int channel, Num value);
// Writes a whole number as text and a CR LF.
void WriteLineInt(Int channel, Int value);
