// A small shared library for the DeclareFunction tests.
extern "C" int AddNumbers(int a, int b) { return a + b; }
