// What a compiled program supplies to the runtime: its main function, its
// settings (project_settings.h) and its table of published functions.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// The compiled program's main function. It does not return; every ending goes
// through EndProgram.
void ProgramMain();

// One published program function: takes nothing, returns a Num.
struct ProgramFunction {
  Num (*function)();
  const char* name;
};

// The program's function table, ended by an entry whose function is null.
// A program that publishes nothing may leave it out; the runtime then uses an
// empty table.
extern const ProgramFunction ProgramFunctions[];

// When the program was compiled ("Mmm dd yyyy-hh:mm:ss"), stamped into each
// program by vantrel_add_program; programs linked otherwise get fixed defaults.
const char* ProgramBuildStamp();
// The program's host id (eight lower-case hexadecimal digits), stamped the same way.
const char* ProgramHostId();

// The first table entry whose name equals `name` exactly, or null.
using ProgramFunctionPointer = Num (*)();
ProgramFunctionPointer FindProgramFunction(const DynString& name);
