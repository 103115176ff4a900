// The language's text commands.
#pragma once

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

// Index of the first occurrence of the pattern at or after `start`, else -1.
Int FindText(const DynString& text, const DynString& pattern, Int start);
// Every occurrence replaced, left to right; replacements are not searched again.
DynString ReplaceText(const DynString& text, const DynString& pattern, const DynString& replacement);
DynString ToUpperText(const DynString& text);
DynString ToLowerText(const DynString& text);
Num CompareNoCase(const DynString& a, const DynString& b);
Int CharCode(const DynString& text);
DynString CharText(Int code);
// The value printed as "%<width>.<decimals>f".
DynString FormatNumber(Num width, Num decimals, Num value);
Int NumTextLength(Num value);
Int IntTextLength(Int value);
// Blowfish in ECB mode over the text, as lower-case hexadecimal.
DynString EncryptText(const DynString& key, const DynString& text);
// The reverse of EncryptText; the hex text is lower-cased in place. Text that
// is not whole blocks of hexadecimal, or an empty key, gives the empty text.
DynString DecryptText(const DynString& key, DynString& hex);
DynString DecryptText(const DynString& key, const DynString& hex);
DynString CommandLine();
// Cuts the text at any of the delimiter characters (no empty tokens) into
// the array; returns the number of tokens.
Int SplitText(const DynString& text, DynArray<DynString>& tokens, const DynString& delimiters);

// Standard streams.
void PrintOut(const DynString& text);
void PrintErr(const DynString& text);
// One line from standard input (at most 4094 characters; the rest follows
// with the next call) without its line feed.
DynString InputLine();
