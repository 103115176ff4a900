// DynString costs that the language leans on: appending a character at a
// time, building temporaries by concatenation, and number-to-text.
#include <benchmark/benchmark.h>

#include "base/dyn_string.h"

// Each iteration starts from an empty string and appends range(0) one-character pieces, so any
// growth of the buffer is inside the timing; items processed counts characters, which gives a
// per-append rate at 16 and at 1024.
static void AppendOneCharacter(benchmark::State& state) {
  for (auto _ : state) {
    DynString s;
    for (int i = 0; i < state.range(0); ++i) s += "x";
    benchmark::DoNotOptimize(s.data);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AppendOneCharacter)->Arg(16)->Arg(1024);

// The chain mixes a DynString, text literals, an Int and a Num, so one figure covers the
// concatenations and both number-to-text conversions.
static void ConcatenateTemporaries(benchmark::State& state) {
  const DynString name("player");
  for (auto _ : state) {
    DynString line = name + ": " + Int{42} + " points, " + 1.5 + " s";
    benchmark::DoNotOptimize(line.data);
  }
}
BENCHMARK(ConcatenateTemporaries);

// The value moves by 0.001 each iteration, so every conversion works on a new number.
static void NumberToText(benchmark::State& state) {
  Num value = 1.0 / 3.0;
  for (auto _ : state) {
    DynString text(value);
    benchmark::DoNotOptimize(text.data);
    value += 0.001;
  }
}
BENCHMARK(NumberToText);

// Times three empty strings made three ways: by default, from an empty literal, and as a copy of
// an empty one.
static void EmptyStringsAllocateNothing(benchmark::State& state) {
  for (auto _ : state) {
    DynString a, b(""), c(a);
    benchmark::DoNotOptimize(c.data);
  }
}
BENCHMARK(EmptyStringsAllocateNothing);
