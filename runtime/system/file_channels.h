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

Int FreeChannel();
// mode > 0: read (package members too); 0: write anew; < 0: append.
// Returns 1, or 0 with error code 3 set.
Int OpenFile(Int channel, const DynString& name, Int mode);
void CloseFile(Int channel);
Int EndOfFile(Int channel);
Int FilePosition(Int channel);
// mode > 0: from the current position; < 0: from the end; 0: from the start.
void SeekFile(Int channel, Int offset, Int mode);

Int ReadInt8(Int channel);
Int ReadUInt8(Int channel);
Int ReadInt16(Int channel);
Int ReadUInt16(Int channel);
Int ReadInt32(Int channel);
Num ReadFloat32(Int channel);
Num ReadFloat64(Int channel);
void ReadBytesText(Int channel, DynString& text, Int count);
void ReadLine(Int channel, DynString& text);
Num ReadLineNum(Int channel);
Int ReadLineInt(Int channel);

void WriteUInt8(Int channel, Int value);
void WriteInt16(Int channel, Int value);
void WriteInt32(Int channel, Int value);
void WriteFloat32(Int channel, Num value);
void WriteFloat64(Int channel, Num value);
void WriteText(Int channel, const DynString& text);
void WriteLine(Int channel, const DynString& text);
void WriteLineNum(Int channel, Num value);
void WriteLineInt(Int channel, Int value);
