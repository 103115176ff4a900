// Environment variables.
#pragma once

#include "base/dyn_string.h"

// A variable's value, or "" when it is not set; for an empty name every
// entry of the environment, each as NAME=value followed by "\n".
DynString GetEnv(const DynString& name);
// Sets a variable: the name text gets "=" and the value appended (the
// caller's text is changed); an empty value removes the variable.
void PutEnv(DynString& name, const DynString& value);
void PutEnv(const DynString& name, const DynString& value);
