// Resolving a 16 MiB package entry to memory, next to the bare LZO1X
// decompressor on the same data and a plain memcpy of the unpacked bytes.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "package_writer.h"
#include "system/package.h"
#include "system/package_format.h"

namespace {

// 16 << 20 is 16 777 216 bytes.
constexpr size_t kEntrySize = 16 << 20;

// Text-like data that compresses the way game data files do (about 3:1).
const std::vector<uint8_t>& EntryData() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> bytes(kEntrySize);
    uint32_t state = 12345;
    const char* words[] = {"sprite ", "level ", "enemy ", "x=", "y=", "colour ", "\r\n", "speed "};
    size_t at = 0;
    while (at < bytes.size()) {
      // A linear congruential step; the top three bits pick one of the eight words, and (state >>
      // 8) % 1000 appends a number from 0 to 999.
      state = state * 1664525u + 1013904223u;
      std::string piece = words[state >> 29];
      piece += std::to_string((state >> 8) % 1000);
      for (char c : piece) {
        // The last piece is cut short, so the data is exactly kEntrySize bytes.
        if (at < bytes.size()) bytes[at++] = static_cast<uint8_t>(c);
      }
    }
    return bytes;
  }();
  return data;
}

struct Fixture {
  std::string directory;
  vnt::Package package;
  std::vector<uint8_t> packed;  // the entry's LZO1X data
  // Writes a package holding the one entry big.bin to a fresh directory, and packs the same data
  // again to get the stream for the bare decompressor.
  Fixture() {
    // mkdtemp replaces the Xs in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/vantrel-bench-XXXXXX";
    directory = mkdtemp(pattern);
    std::string error;
    vnt::tools::WritePackage(directory + "/data.pak", {{"big.bin", EntryData()}}, false,
                             vnt::tools::OffsetBase::FromEnd, error);
    package.packageName = (directory + "/data.pak").c_str();
    const std::vector<uint8_t> entry = vnt::PackEntryData(EntryData().data(), EntryData().size());
    // The first four bytes are left out, so packed starts at the LZO1X stream.
    packed.assign(entry.begin() + 4, entry.end());
  }
  ~Fixture() {
    package.Release();
    std::system(("rm -rf '" + directory + "'").c_str());
  }
};

Fixture& Shared() {
  // Built on first use and shared, so the package is written once; it is destroyed at normal exit.
  static Fixture fixture;
  return fixture;
}

void ResolveEntryToMemory(benchmark::State& state) {
  Fixture& f = Shared();
  DynString resolved;
  for (auto _ : state) {
    vnt::ResolveFile(&f.package, "big.bin", resolved, true);
    benchmark::DoNotOptimize(resolved.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
  // Unpacked size over packed size: at 3:1 the entry packs to about 5.6 MB.
  state.counters["ratio"] = static_cast<double>(kEntrySize) / static_cast<double>(f.packed.size());
}
BENCHMARK(ResolveEntryToMemory)->Unit(benchmark::kMillisecond);

void BareDecompressor(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<uint8_t> out(kEntrySize);
  // lzo_init must run before the library's other calls.
  lzo_init();
  for (auto _ : state) {
    // Reset on each pass, because it goes in as the output capacity and comes back as the number
    // of bytes written.
    lzo_uint length = out.size();
    lzo1x_decompress_safe(f.packed.data(), f.packed.size(), out.data(), &length, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(BareDecompressor)->Unit(benchmark::kMillisecond);

void Memcpy(benchmark::State& state) {
  const std::vector<uint8_t>& in = EntryData();
  std::vector<uint8_t> out(kEntrySize);
  for (auto _ : state) {
    // Copies into a buffer allocated before the loop, so no allocation is timed.
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace
