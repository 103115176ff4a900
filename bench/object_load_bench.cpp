// LoadObject of a version-2.0 object file of about 25 MB (60 frames of 30 000
// vertices) beside a bare read of the same file into memory and beside the
// cost of writing that many vertices into fresh memory, and the text form's
// load rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"

namespace {

// With 32 header bytes, 240 000 bytes of per-vertex float pairs and 60 frames of 4 + 30 000 x 14
// bytes, the binary file is 25 440 272 bytes.
constexpr int kFrames = 60;
constexpr int kVertices = 30000;

// TMPDIR when it is set, else /tmp.
std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
}

// Appends the value's bytes as they lie in memory, in the host's byte order.
template <typename T>
void Put(std::vector<uint8_t>& bytes, T value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Written once per process, on the first call; later calls return the same path, so creating the
// file is never timed.
const std::string& BinaryFile() {
  static const std::string path = [] {
    std::vector<uint8_t> b;
    Put<int32_t>(b, 0x00C6B317);
    Put(b, 2.0);
    Put<int32_t>(b, kFrames);
    Put<int32_t>(b, 2);
    Put<int32_t>(b, kVertices);
    Put<uint32_t>(b, 0x00FFFFFF);
    Put<uint32_t>(b, 0x000080FF);
    for (int i = 0; i < kVertices; ++i) {
      Put(b, static_cast<float>(i % 97) / 97.0f);
      Put(b, static_cast<float>(i % 89) / 89.0f);
    }
    // Each frame holds its vertex count, then three floats and two bytes per vertex; y grows by
    // one per frame, so every frame differs.
    for (int f = 0; f < kFrames; ++f) {
      Put<int32_t>(b, kVertices);
      for (int i = 0; i < kVertices; ++i) {
        Put(b, static_cast<float>(i) * 0.01f);
        Put(b, static_cast<float>(f) + static_cast<float>(i % 7));
        Put(b, static_cast<float>(i % 13) * 0.5f);
        b.push_back(static_cast<uint8_t>(i % 162));
        b.push_back(static_cast<uint8_t>(i & 1));
      }
    }
    const std::string p = TempPath("vantrel-bench-object.ddd");
    std::FILE* file = std::fopen(p.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), file);
    std::fclose(file);
    return p;
  }();
  return path;
}

const std::string& TextFile() {
  static const std::string path = [] {
    std::string t = "DDDA 1.1\n0\n";
    constexpr int kGrid = 100;  // a 100 x 100 vertex grid of quads
    // 99 x 99 = 9 801 quads, one per grid cell.
    t += std::to_string((kGrid - 1) * (kGrid - 1)) + "\n";
    for (int y = 0; y + 1 < kGrid; ++y)
      for (int x = 0; x + 1 < kGrid; ++x) {
        // Each quad line lists four corner indices, each followed by 0: for a = 0 they are 0, 1,
        // 101 and 100.
        const int a = y * kGrid + x;
        t += "200 100 50 4 " + std::to_string(a) + " 0 " + std::to_string(a + 1) + " 0 " +
             std::to_string(a + kGrid + 1) + " 0 " + std::to_string(a + kGrid) + " 0\n";
      }
    t += "10\n";
    for (int f = 0; f < 10; ++f) {
      t += std::to_string(kGrid * kGrid) + "\n";
      for (int i = 0; i < kGrid * kGrid; ++i) {
        // The fraction is appended as text, so vertex 101 of frame 3 is written 1.25 1.5 3.125.
        t += std::to_string(i % kGrid) + ".25 " + std::to_string(i / kGrid) + ".5 " + std::to_string(f) +
             ".125 0 0 1\n";
      }
    }
    const std::string p = TempPath("vantrel-bench-object.txt");
    std::FILE* file = std::fopen(p.c_str(), "wb");
    std::fwrite(t.data(), 1, t.size(), file);
    std::fclose(file);
    return p;
  }();
  return path;
}

// Gets the size by seeking to the end; it is called only after the timed loops.
long FileSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

// The scene is constructed once, and the global pointer is set to it before any load, since the
// checks after each load read vnt::scene3d.
void UseScene() {
  static vnt::Zezazaza3D scene(nullptr);
  vnt::scene3d = &scene;
}

// Each iteration reloads object number 1; a failed load marks the benchmark as failed, and the
// bytes counter turns the file size into a read rate.
void LoadObjectBinary(benchmark::State& state) {
  UseScene();
  const std::string& path = BinaryFile();
  for (auto _ : state) {
    LoadObject(path.c_str(), 1);
    if (vnt::scene3d->objects[1].inUse == 0) state.SkipWithError("the file did not load");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BareReadBinary(benchmark::State& state) {
  const std::string& path = BinaryFile();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    // The buffer keeps its size, so after the first iteration only opening, reading and closing
    // are timed.
    bytes.resize(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// What writing the loader's output alone costs in fresh memory: two lists
// of 92-byte vertices per frame (build and triangles), allocated, filled
// and freed, as a load into a used object number frees the old ones.
void FreshVertexMemoryFloor(benchmark::State& state) {
  for (auto _ : state) {
    // 2 x 60 = 120 lists of 30 000 vertices, 3.6 million vertices an iteration; resize
    // value-initialises each one, and the lists are freed when the outer vector leaves scope.
    std::vector<std::vector<vnt::Vertex>> lists(2 * kFrames);
    for (auto& list : lists) {
      list.resize(kVertices);
      benchmark::DoNotOptimize(list.data());
    }
    // Makes the writes count as visible, so the compiler cannot drop them.
    benchmark::ClobberMemory();
  }
}

void LoadObjectText(benchmark::State& state) {
  UseScene();
  const std::string& path = TextFile();
  for (auto _ : state) {
    // Uses object number 2, apart from the binary file's number 1.
    LoadObject(path.c_str(), 2);
    if (vnt::scene3d->objects[2].inUse == 0) state.SkipWithError("the file did not load");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

BENCHMARK(LoadObjectBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BareReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(FreshVertexMemoryFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadObjectText)->Unit(benchmark::kMillisecond);

}  // namespace
