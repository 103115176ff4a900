// The language's text commands.
#pragma once

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

// Index of the first occurrence of the pattern at or after `start`, else -1.
Int FindText(const DynString& text, const DynString& pattern, Int start);
// Every occurrence replaced, left to right; replacements are not searched again.
DynString ReplaceText(const DynString& text, const DynString& pattern, const DynString& replacement);
// The text with its ASCII letters in upper case.
DynString ToUpperText(const DynString& text);
// The text with its ASCII letters in lower case.
DynString ToLowerText(const DynString& text);
// Compares two texts with ASCII letters alike in either case: below 0, 0 or
// above 0 as a sorts before, with or after b.
Num CompareNoCase(const DynString& a, const DynString& b);
// The code (0 to 255) of the text's first byte; 0 for the empty text.
Int CharCode(const DynString& text);
// A text of the one byte `code` (even the byte 0).
DynString CharText(Int code);
// The value printed as "%<width>.<decimals>f".
DynString FormatNumber(Num width, Num decimals, Num value);
// How many characters the number has as text.
Int NumTextLength(Num value);
// How many characters the whole number has as text.
Int IntTextLength(Int value);
// Blowfish in ECB mode over the text, as lower-case hexadecimal.
DynString EncryptText(const DynString& key, const DynString& text);
// The reverse of EncryptText; the hex text is lower-cased in place. Text that
// is not whole blocks of hexadecimal, or an empty key, gives the empty text.
DynString DecryptText(const DynString& key, DynString& hex);
DynString DecryptText(const DynString& key, const DynString& hex);
// The process's whole command line, program name included.
DynString CommandLine();
// Cuts the text at any of the delimiter characters (no empty tokens) into
// the array; returns the number of tokens.
Int SplitText(const DynString& text, DynArray<DynString>& tokens, const DynString& delimiters);

// Writes the text to standard output, nothing added.
void PrintOut(const DynString& text);
// Writes the text to standard error, nothing added.
void PrintErr(const DynString& text);
// One line from standard input (at most 4094 characters; the rest follows
// with the next call) without its line feed.
DynString InputLine();
