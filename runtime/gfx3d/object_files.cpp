// Loading objects from files (binary or text object files, world files of
// several meshes with their textures), saving an object's first mesh, and the
// object table's bookkeeping.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error_log.h"
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/engine.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/texture_binder.h"
#include "gfx2d/texture_upload.h"
#include "gfx3d/ddd_format.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "system/file_reader.h"
#include "system/ini_format.h"
#include "system/memory_block.h"
#include "system/package.h"

namespace vnt {

namespace {

// The four bytes that mark a world file; LoadObject compares the file's first four bytes with
// them, so a file shorter than four bytes is always read as a single object file.
constexpr char kWorldSignature[4] = {';', 'D', 'D', 'W'};

// Null when no scene exists or n lies outside 0..kObjectCount-1, so every caller can return on one
// check.
ObjectEntry* Entry(Int n) {
  if (scene3d == nullptr || n < 0 || n >= kObjectCount) return nullptr;
  return &scene3d->objects[static_cast<size_t>(n)];
}

// A mesh counts as loaded when any of its frames has build vertices; if every frame is empty,
// nothing was loaded.
bool HasVertices(const MeshObjectX& mesh) {
  for (const Frame& frame : mesh.frames)
    if (!frame.build.empty()) return true;
  return false;
}

// Triangulates the mesh, then computes its bounding spheres, whose centre and radius the drawer's
// frustum culling reads.
void FinishMesh(MeshObjectX& mesh) {
  mesh.Triangulate();
  ComputeBoundingSpheres(mesh);
}

// The name's text up to and including its last '/' or '\'.
std::string DirectoryOf(const DynString& name) {
  const std::string text(name.data, name.length);
  const size_t slash = text.find_last_of("/\\");
  // For example "models\ship.ddw" gives "models\", and "ship.ddw" gives an empty string, so the
  // files a world names are looked up next to the world file.
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// A count from the world file: not below 0, not beyond the entries of its section.
size_t WorldCount(const std::vector<IniSection>& sections, const char* section) {
  const std::string* value = FindIniValue(sections, section, "count");
  if (value == nullptr) return 0;
  // strtol returns 0 for text that is not a number, so a missing, non-numeric, zero or negative
  // count all load nothing.
  const long count = std::strtol(value->c_str(), nullptr, 10);
  if (count <= 0) return 0;
  size_t entries = 0;
  for (const IniSection& s : sections) {
    if (IniNamesEqual(s.name, section, std::strlen(section))) {
      entries = s.entries.size();
      break;
    }
  }
  // For example count=5 with three entries in the section gives 3; a section that is not found
  // gives 0.
  return std::min(static_cast<size_t>(count), entries);
}

// One mip-mapped texture of an image file, decoded with the sprite colour
// key; 0 when it does not load or no GL context is ready.
uint32_t LoadWorldTexture(const std::string& path) {
  if (engine == nullptr || engine->glReady == 0) return 0;
  PixelImage image;
  if (!LoadImageFile(DynString(path.c_str()), engine->colorKey, image) || image.width == 0 || image.height == 0) {
    return 0;
  }
  uint32_t plain = 0, mipmapped = 0;
  // UploadImage fills both a plain and a mip-mapped texture name. Only the mip-mapped one is kept,
  // and the plain one is deleted on the next line.
  UploadImage(image, 0, 0, image.width, image.height, plain, &mipmapped, false, false);
  if (plain != 0) glDeleteTextures(1, &plain);
  return mipmapped;
}

void LoadWorld(const DynString& name, const std::vector<uint8_t>& bytes, ObjectEntry& entry) {
  const std::vector<IniSection> sections = ParseIni(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string directory = DirectoryOf(name);

  const size_t textureCount = WorldCount(sections, "textures");
  // Textures are keyed "1".."count" in the file. A missing or failed texture stays 0, which the
  // drawer treats as no texture.
  entry.textures.assign(textureCount, 0);
  for (size_t i = 0; i < textureCount; ++i) {
    const std::string* file = FindIniValue(sections, "textures", std::to_string(i + 1));
    if (file != nullptr) entry.textures[i] = LoadWorldTexture(directory + *file);
  }

  const size_t meshCount = WorldCount(sections, "objects");
  entry.meshes.resize(meshCount);
  bool anyVertices = false;
  for (size_t i = 0; i < meshCount; ++i) {
    MeshObjectX& mesh = entry.meshes[i];
    const std::string number = std::to_string(i + 1);
    const std::string* file = FindIniValue(sections, "objects", number);
    if (file != nullptr) ReadDddFile(mesh, DynString((directory + *file).c_str()));
    // Keys such as "3ta" and "3tb" pick a mesh's two textures. Values above 0 drop by one to index
    // entry.textures, so "2" becomes 1. Other values are kept as they are, and the drawer gives
    // negative ones no texture.
    for (const auto& [suffix, target] : {std::pair{"ta", &mesh.textureA}, std::pair{"tb", &mesh.textureB}}) {
      const std::string* value = FindIniValue(sections, "objects", number + suffix);
      if (value == nullptr) continue;
      const long index = std::strtol(value->c_str(), nullptr, 10);
      *target = static_cast<Int>(index > 0 ? index - 1 : index);
    }
    // This runs even when the mesh file was missing or failed to load, because ReadDddFile has
    // already left such a mesh empty.
    FinishMesh(mesh);
    anyVertices = anyVertices || HasVertices(mesh);
  }
  entry.world = 1;
  // A world whose meshes are all empty keeps its textures and meshes but is not in use, so
  // GetFreeObjectNumber can hand its number out.
  entry.inUse = anyVertices ? 1 : 0;
}

// Deletes what the drawer made on the GPU for a mesh.
void ReleaseMeshResources(MeshObjectX& mesh) {
  if (engine == nullptr || engine->glReady == 0) return;
  if ((mesh.vertexBuffers[0] != 0 || mesh.vertexBuffers[1] != 0 || mesh.vertexBuffers[2] != 0) &&
      glExt.glDeleteBuffersARB != nullptr) {
    // One call covers all three names; glDeleteBuffers ignores names that are 0.
    glExt.glDeleteBuffersARB(3, mesh.vertexBuffers);
  }
  if (mesh.rampTexture != 0) glDeleteTextures(1, &mesh.rampTexture);
  mesh.vertexBuffers[0] = mesh.vertexBuffers[1] = mesh.vertexBuffers[2] = 0;
  mesh.rampTexture = 0;
}

}  // namespace

// Ok logs nothing. Every failure logs two lines: the message, then the name.
void LogDddFailure(DddResult result, const DynString& name) {
  switch (result) {
    case DddResult::Ok:
      return;
    case DddResult::WrongVersion:
      AppendErrorLog("Wrong .ddd version.");
      break;
    case DddResult::MallocError:
      AppendErrorLog("# malloc error");
      break;
    case DddResult::ReadError:
      AppendErrorLog("# read error");
      break;
  }
  AppendErrorLog(name);
}

bool ReadDddFile(MeshObjectX& mesh, const DynString& name) {
  // The mesh is cleared first, so any failure leaves it empty.
  mesh.Clear();
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  std::vector<uint8_t> bytes;
  DddResult result = DddResult::ReadError;
  try {
    // A name that does not resolve, or a read that fails, keeps the ReadError result.
    if (resolved.length > 0 && ReadWholeFile(resolved, bytes)) result = ParseDdd(bytes.data(), bytes.size(), mesh);
  } catch (const std::bad_alloc&) {
    // An allocation failure while reading or parsing is reported as a malloc error instead of
    // escaping.
    result = DddResult::MallocError;
  }
  LogDddFailure(result, name);
  return result == DddResult::Ok;
}

void ClearObject(Int n) {
  ObjectEntry* entry = Entry(n);
  if (entry == nullptr) return;
  // Pending drawing is flushed before the buffers and textures it may still use are deleted.
  if (engine != nullptr && engine->glReady != 0) FlushDrawing(*engine);  // its buffers may be bound
  for (MeshObjectX& mesh : entry->meshes) {
    ReleaseMeshResources(mesh);
    mesh.Clear();
  }
  entry->meshes.clear();
  if (engine != nullptr && engine->glReady != 0) {
    for (uint32_t& texture : entry->textures) {
      if (texture != 0) glDeleteTextures(1, &texture);
    }
    ForgetTextureState();
  }
  entry->textures.clear();
  entry->inUse = 0;
  entry->world = 0;
}

}  // namespace vnt

using namespace vnt;

void LoadObject(const DynString& name, Int n) {
  ObjectEntry* entry = Entry(n);
  if (entry == nullptr) return;
  // The old content and its GPU resources are freed even when the new file then fails to load.
  ClearObject(n);
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  std::vector<uint8_t> bytes;
  if (resolved.length == 0 || !ReadWholeFile(resolved, bytes)) {
    LogDddFailure(DddResult::ReadError, name);
    return;
  }
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kWorldSignature, 4) == 0) {
    LoadWorld(name, bytes, *entry);
    return;
  }
  entry->meshes.resize(1);
  MeshObjectX& mesh = entry->meshes[0];
  const DddResult result = ParseDdd(bytes.data(), bytes.size(), mesh);
  if (result != DddResult::Ok) {
    LogDddFailure(result, name);
    // A failed parse may leave partial data in the mesh, so the whole entry is cleared again.
    ClearObject(n);
    return;
  }
  // A valid file with no vertices leaves the entry not in use, and its mesh is never finished.
  if (!HasVertices(mesh)) return;
  entry->inUse = 1;
  entry->world = 0;
  FinishMesh(mesh);
}

Int SaveObject(const DynString& name, Int n) {
  ObjectEntry* entry = Entry(n);
  // Only the first mesh is saved, so a world saves only its first mesh.
  if (entry == nullptr || IsMemoryName(name.CStr()) || name.length == 0 || entry->meshes.empty()) return 0;
  std::vector<uint8_t> bytes;
  if (!EncodeDdd(entry->meshes[0], bytes)) return 0;
  return ReplaceFileContents(PlatformPath(name), bytes.data(), bytes.size()) ? 1 : 0;
}

Int GetFreeObjectNumber() {
  if (scene3d == nullptr) return -1;
  // A linear scan, so the lowest free number wins.
  for (Int n = 0; n < kObjectCount; ++n) {
    if (scene3d->objects[static_cast<size_t>(n)].inUse == 0) return n;
  }
  return -1;
}
