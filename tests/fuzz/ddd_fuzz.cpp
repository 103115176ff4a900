// The object file reader on arbitrary bytes (binary and text forms), with
// triangulation and bounding spheres: it must stay inside the input, and a
// file that loads and saves, loaded again from the saved bytes, must save to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx3d/ddd_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vnt::MeshObjectX mesh;
  if (vnt::ParseDdd(data, size, mesh) != vnt::DddResult::Ok) return 0;
  mesh.Triangulate();
  vnt::ComputeBoundingSpheres(mesh);
  std::vector<uint8_t> first;
  if (!vnt::EncodeDdd(mesh, first)) return 0;
  vnt::MeshObjectX again;
  if (vnt::ParseDdd(first.data(), first.size(), again) != vnt::DddResult::Ok) std::abort();
  std::vector<uint8_t> second;
  if (!vnt::EncodeDdd(again, second) || second != first) std::abort();
  return 0;
}
