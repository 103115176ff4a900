/*
 * Reads mesh files in a binary and a text form and writes the binary form. ParseDdd compares the
 * first four bytes with the magic number and hands the bytes to the binary parser or to the
 * tokenizing text parser; either one fills each frame's build list with vertices. The parsers
 * throw ReadFailure on a malformed count or value, and ParseDdd turns that, or an allocation
 * failure, into a result code after clearing the mesh. Byte and token cursors check each count
 * against what remains before anything is resized. EncodeDdd writes the float binary form and maps
 * each normal to a table index through NearestNormalIndex.
 */
#include "gfx3d/ddd_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

#include "gfx3d/normal_table.h"

namespace vnt {

namespace {

// Binary versions from kOldestVersion to kNewestVersion are read; any version below kNewestVersion
// uses the compact frame layout.
constexpr double kOldestVersion = 1.02;
constexpr double kNewestVersion = 2.0;
// Text files up to this version are read; they carry normals only when they are not below it.
constexpr double kNewestTextVersion = 1.1;
// Magic, version, frame count, colour count and texture count: 4 + 8 + 4 + 4 + 4 = 24 bytes.
constexpr size_t kHeaderSize = 24;
// A 4-byte count plus three floats each of offset and scale: 4 + 12 + 12 = 28.
constexpr size_t kCompactFrameHeader = 28;  // count, offset, scale
// Three position bytes, then a normal index byte and a colour index byte.
constexpr size_t kCompactVertexSize = 5;
// Three 4-byte floats, then a normal index byte and a colour index byte: 12 + 2 = 14.
constexpr size_t kFloatVertexSize = 14;
// A text file's polygons are repeated in every frame; a file whose frames
// would hold more vertices than this many per token of the file is refused
// rather than allowed to claim memory out of all proportion to its size.
constexpr size_t kTextVerticesPerToken = 64;

// Thrown inside the parsers for a failure other than running out of memory.
struct ReadFailure {
  DddResult result;
};

// Defaults to ReadError; only the binary version check passes WrongVersion.
[[noreturn]] void Fail(DddResult result = DddResult::ReadError) { throw ReadFailure{result}; }

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  size_t Left() const { return left_; }
  // Fails when fewer than n bytes remain, without moving the cursor.
  void Need(size_t n) const {
    if (n > left_) Fail();
  }
  template <typename T>
  T Take() {
    Need(sizeof(T));
    T value;
    // memcpy reads a value that may be unaligned, in the machine's byte order.
    std::memcpy(&value, data_, sizeof(T));
    data_ += sizeof(T);
    left_ -= sizeof(T);
    return value;
  }
  const uint8_t* Skip(size_t n) {
    Need(n);
    const uint8_t* at = data_;
    data_ += n;
    left_ -= n;
    return at;
  }
  // A count that must not be negative and whose items of `itemSize` bytes
  // (at least) must fit in what remains.
  size_t Count(size_t itemSize) {
    const int32_t n = Take<int32_t>();
    if (n < 0) Fail();
    // Dividing left_ rather than multiplying n cannot overflow; e.g. 10 bytes left with itemSize 4
    // allow at most 2 items. An itemSize of 0 checks only the sign.
    if (itemSize > 0 && static_cast<size_t>(n) > left_ / itemSize) Fail();
    return static_cast<size_t>(n);
  }

 private:
  const uint8_t* data_;
  size_t left_;
};

float Read32(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

struct ColourFloats {
  uint32_t packed;
  float r, g, b;
};

void SetNormal(Vertex& v, uint8_t index) {
  // Fails on an index at or beyond kNormalCount instead of reading past the table.
  if (index >= kNormalCount) Fail();
  v.nx = kNormalTable[index][0];
  v.ny = kNormalTable[index][1];
  v.nz = kNormalTable[index][2];
}

void ParseBinary(const uint8_t* data, size_t size, MeshObjectX& mesh) {
  ByteCursor in(data, size);
  in.Take<int32_t>();  // the magic number, already checked
  const double version = in.Take<double>();
  // The negated range test also rejects a NaN version.
  if (!(version >= kOldestVersion && version <= kNewestVersion)) Fail(DddResult::WrongVersion);
  const bool compact = version < kNewestVersion;
  const int32_t frameCount = in.Take<int32_t>();
  const int32_t colourField = in.Take<int32_t>(), texField = in.Take<int32_t>();
  if (colourField < 0 || texField < 0) Fail();
  const auto colourCount = static_cast<size_t>(colourField), texCount = static_cast<size_t>(texField);
  // Each colour takes 4 bytes and each texture pair 8; the division before Skip keeps the product
  // from overflowing.
  if (colourCount > in.Left() / 4) Fail();
  const uint8_t* colourBytes = in.Skip(colourCount * 4);
  if (texCount > in.Left() / 8) Fail();
  const uint8_t* texBytes = in.Skip(texCount * 8);
  // Every frame needs at least its 4-byte count, so the frame count is bounded by the remaining
  // bytes / 4 before any frame is allocated.
  if (frameCount < 0 || static_cast<size_t>(frameCount) > in.Left() / 4) Fail();

  mesh.colours.resize(colourCount);
  if (colourCount > 0) std::memcpy(mesh.colours.data(), colourBytes, colourCount * 4);
  // Colour floats are worked out once per palette entry, on a throwaway vertex, and then copied
  // into each vertex that uses that entry.
  std::vector<ColourFloats> colourFloats(colourCount);
  for (size_t i = 0; i < colourCount; ++i) {
    Vertex probe{};
    SetVertexColour(probe, mesh.colours[i]);
    colourFloats[i] = {probe.colour, probe.r, probe.g, probe.b};
  }
  mesh.frames.resize(static_cast<size_t>(frameCount));
  const size_t vertexSize = compact ? kCompactVertexSize : kFloatVertexSize;
  for (Frame& frame : mesh.frames) {
    // Count(0) checks only the sign; whether the vertices fit is checked after the compact header.
    const size_t count = in.Count(0);
    if (count != texCount) Fail();  // texture coordinates are shared by index
    float offset[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
    if (compact) {
      // Needs 24 more bytes, since the 4-byte count was already taken.
      in.Need(kCompactFrameHeader - 4);
      for (float& o : offset) o = in.Take<float>();
      for (float& s : scale) s = in.Take<float>();
    }
    if (count > in.Left() / vertexSize) Fail();
    const uint8_t* p = in.Skip(count * vertexSize);
    // Each vertex is built whole and written once.
    frame.build.reserve(count);
    for (size_t i = 0; i < count; ++i, p += vertexSize) {
      Vertex v;
      // Vertex i reads texture pair i; the check that count equals texCount keeps this read inside
      // texBytes.
      const float u = Read32(texBytes + 8 * i), tv = Read32(texBytes + 8 * i + 4);
      uint8_t normalIndex, colourIndex;
      if (compact) {
        // A compact position is the byte minus the offset, times the scale; e.g. byte 200, offset
        // 100 and scale 0.5 give 50.
        v.x = (static_cast<float>(p[0]) - offset[0]) * scale[0];
        v.y = (static_cast<float>(p[1]) - offset[1]) * scale[1];
        v.z = (static_cast<float>(p[2]) - offset[2]) * scale[2];
        normalIndex = p[3];
        colourIndex = p[4];
        v.u = u;
        // The compact form negates v, while the float form keeps it as stored.
        v.v = -tv;
        // Compact vertices take their tangent and binormal from table entry 0; float vertices get
        // zeros.
        v.tangentX = v.binormalX = kNormalTable[0][0];
        v.tangentY = v.binormalY = kNormalTable[0][1];
        v.tangentZ = v.binormalZ = kNormalTable[0][2];
      } else {
        v.x = Read32(p);
        v.y = Read32(p + 4);
        v.z = Read32(p + 8);
        normalIndex = p[12];
        colourIndex = p[13];
        v.u = u;
        v.v = tv;
        v.tangentX = v.tangentY = v.tangentZ = 0.0f;
        v.binormalX = v.binormalY = v.binormalZ = 0.0f;
      }
      v.lightX = v.lightY = v.lightZ = 0.0f;
      SetNormal(v, normalIndex);
      // The colour index is a byte that can exceed the palette, so it is checked here; an empty
      // palette rejects every vertex.
      if (colourIndex >= colourCount) Fail();
      v.colourIndex = colourIndex;
      const ColourFloats& c = colourFloats[colourIndex];
      v.colour = c.packed;
      v.r = c.r;
      v.g = c.g;
      v.b = c.b;
      v.a = 1.0f;
      frame.build.push_back(v);
    }
  }
  // Normals come from the table, so the mesh is marked as already having them.
  mesh.normalsDone = true;
}

// Whitespace-separated tokens; '#' starts a comment to the end of the line.
std::vector<std::string_view> Tokens(const uint8_t* data, size_t size) {
  std::vector<std::string_view> tokens;
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  while (p < end) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++p;
    } else if (c == '#') {
      while (p < end && *p != '\n') ++p;
    } else {
      const char* start = p;
      while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '#') ++p;
      tokens.emplace_back(start, static_cast<size_t>(p - start));
    }
  }
  return tokens;
}

class TokenCursor {
 public:
  explicit TokenCursor(const std::vector<std::string_view>& tokens) : tokens_(tokens) {}
  size_t Left() const { return tokens_.size() - next_; }
  std::string_view Next() {
    if (next_ >= tokens_.size()) Fail();
    return tokens_[next_++];
  }
  long long Integer() {
    const std::string_view t = Next();
    long long value = 0;
    // from_chars must consume the whole token, so "12a" fails.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size()) Fail();
    return value;
  }
  float Real() {
    const std::string_view t = Next();
    float value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size()) Fail();
    return value;
  }
  // A count whose items of `tokensEach` tokens must fit in what remains.
  size_t Count(size_t tokensEach) {
    const long long n = Integer();
    // A count beyond the remaining tokens / tokensEach fails; e.g. 7 tokens left at 2 each allow
    // at most 3.
    if (n < 0 || static_cast<unsigned long long>(n) > Left() / tokensEach) Fail();
    return static_cast<size_t>(n);
  }

 private:
  const std::vector<std::string_view>& tokens_;
  size_t next_ = 0;
};

struct TextPolygon {
  uint32_t colour;
  std::vector<std::pair<size_t, size_t>> corners;  // (vertex index, texture index)
};

void ParseText(const uint8_t* data, size_t size, MeshObjectX& mesh) {
  const std::vector<std::string_view> tokens = Tokens(data, size);
  TokenCursor in(tokens);
  if (in.Next() != "DDDA") Fail();
  double version = 0;
  {
    const std::string_view t = in.Next();
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), version);
    if (error != std::errc() || end != t.data() + t.size()) Fail();
  }
  // Only an upper bound is checked; together with the test below, normals are read only at exactly
  // kNewestTextVersion.
  if (!(version <= kNewestTextVersion)) Fail();
  const bool normals = version >= kNewestTextVersion;

  // Two tokens per texture coordinate pair.
  const size_t texCount = in.Count(2);
  std::vector<float> texCoords(2 * texCount);
  for (float& c : texCoords) c = in.Real();

  // Each polygon takes at least four tokens: three colour channels and a corner count.
  const size_t polygonCount = in.Count(4);
  std::vector<TextPolygon> polygons(polygonCount);
  size_t cornersPerFrame = 0;
  for (TextPolygon& polygon : polygons) {
    uint32_t rgb[3];
    for (uint32_t& channel : rgb) {
      const long long value = in.Integer();
      if (value < 0 || value > 255) Fail();
      channel = static_cast<uint32_t>(value);
    }
    // Red goes in the low byte, then green, then blue; e.g. 255 0 0 packs to 0xFF.
    polygon.colour = rgb[0] | rgb[1] << 8 | rgb[2] << 16;
    const size_t cornerCount = in.Count(2);
    polygon.corners.resize(cornerCount);
    for (auto& corner : polygon.corners) {
      const long long vertex = in.Integer(), texture = in.Integer();
      // Texture indices are checked now, and with no texture coordinates they are ignored and
      // stored as 0; vertex indices wait for each frame's own vertex count.
      if (vertex < 0 || (texCount > 0 && (texture < 0 || static_cast<size_t>(texture) >= texCount))) Fail();
      corner = {static_cast<size_t>(vertex), texCount > 0 ? static_cast<size_t>(texture) : 0};
    }
    cornersPerFrame += cornerCount;
  }

  const size_t frameCount = in.Count(1);
  // Each polygon adds one marker plus its corners to every frame's build list.
  const size_t buildPerFrame = polygonCount + cornersPerFrame;
  // Caps the built vertices at kTextVerticesPerToken per token; e.g. 100 tokens and 50 build
  // vertices per frame allow 64 * 101 / 50 = 129 frames.
  if (frameCount > 0 && buildPerFrame > 0 &&
      frameCount > kTextVerticesPerToken * (tokens.size() + 1) / buildPerFrame) {
    Fail();
  }
  const size_t numbersPerVertex = normals ? 6 : 3;
  mesh.frames.resize(frameCount);
  std::vector<float> positions;
  for (Frame& frame : mesh.frames) {
    const size_t vertexCount = in.Count(numbersPerVertex);
    // Positions hold six floats per vertex whatever the file carries, so normals sit at offsets 3
    // to 5 and are zeroed when absent.
    positions.resize(vertexCount * 6);
    for (size_t i = 0; i < vertexCount; ++i) {
      for (size_t k = 0; k < numbersPerVertex; ++k) positions[6 * i + k] = in.Real();
      if (!normals) positions[6 * i + 3] = positions[6 * i + 4] = positions[6 * i + 5] = 0.0f;
    }
    frame.build.reserve(buildPerFrame);
    for (const TextPolygon& polygon : polygons) {
      Vertex marker{};
      // A marker vertex with colour kMarkerFan opens each polygon in the build list.
      marker.colour = kMarkerFan;
      marker.r = marker.g = marker.b = marker.a = 1.0f;
      frame.build.push_back(marker);
      for (const auto& [vertex, texture] : polygon.corners) {
        // Corner vertex indices are checked against this frame's vertex count.
        if (vertex >= vertexCount) Fail();
        const float* p = &positions[6 * vertex];
        Vertex v{};
        v.x = p[0];
        v.y = p[1];
        v.z = p[2];
        v.nx = p[3];
        v.ny = p[4];
        v.nz = p[5];
        if (texCount > 0) {
          v.u = texCoords[2 * texture];
          // v is negated, as in the compact binary form.
          v.v = -texCoords[2 * texture + 1];
        }
        SetVertexColour(v, polygon.colour);
        frame.build.push_back(v);
      }
    }
  }
  BuildColourList(mesh);
  // Files before 1.1 carry no normals: the renderer makes them.
  mesh.normalsDone = normals;
}

}  // namespace

DddResult ParseDdd(const uint8_t* data, size_t size, MeshObjectX& mesh) {
  // Clearing first means every parse starts from an empty mesh.
  mesh.Clear();
  try {
    int32_t magic = 0;
    // With fewer than four bytes magic stays 0, so the text parser handles them.
    if (size >= 4) std::memcpy(&magic, data, 4);
    if (magic == kDddMagic) {
      ParseBinary(data, size, mesh);
    } else {
      ParseText(data, size, mesh);
    }
    return DddResult::Ok;
  } catch (const ReadFailure& failure) {
    mesh.Clear();
    return failure.result;
  } catch (const std::bad_alloc&) {
    mesh.Clear();
    return DddResult::MallocError;
  } catch (const std::length_error&) {
    mesh.Clear();
    return DddResult::MallocError;
  }
}

int NearestNormalIndex(float x, float y, float z) {
  const float squared = x * x + y * y + z * z;
  // Near-zero vectors are left as they are rather than divided by a tiny length.
  if (squared > 0.0000001f) {
    const float length = std::sqrt(squared);
    x /= length;
    y /= length;
    z /= length;
  }
  float best = 10000.0f;
  int index = 0;
  for (int t = 0; t < kNormalCount; ++t) {
    const float* n = kNormalTable[t];
    // For a unit input this is |1 - dot(input, entry)|, so an entry with a larger dot product
    // scores lower.
    const float value = std::fabs(x * (x - n[0]) + y * (y - n[1]) + z * (z - n[2]));
    if (value <= best) {  // a later entry wins a tie
      best = value;
      index = t;
      // An exact match ends the search.
      if (value == 0.0f) break;
    }
  }
  return index;
}

bool EncodeDdd(const MeshObjectX& mesh, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (mesh.frames.empty() || mesh.colours.size() > 256) return false;
  const std::vector<Vertex>& first = mesh.frames[0].build;
  for (const Frame& frame : mesh.frames) {
    if (frame.build.size() != first.size()) return false;
    for (const Vertex& v : frame.build)
      if (v.colourIndex >= mesh.colours.size()) return false;
  }
  // Counts must fit the file's signed 32-bit fields.
  if (first.size() > 0x7FFFFFFF || mesh.frames.size() > 0x7FFFFFFF) return false;

  // Header, then 4 bytes per colour and 8 per texture pair (one per vertex of frame 0), then for
  // each frame a 4-byte count and 14 bytes per vertex; e.g. 2 colours, 3 vertices and 1 frame give
  // 24 + 8 + 24 + 46 = 102.
  const size_t total = kHeaderSize + 4 * mesh.colours.size() + 8 * first.size() +
                       mesh.frames.size() * (4 + kFloatVertexSize * first.size());
  bytes.resize(total);
  uint8_t* p = bytes.data();
  auto put = [&p](const void* value, size_t n) {
    // Zero-length writes are skipped, so an empty colour list's data pointer, which may be null,
    // never reaches memcpy.
    if (n == 0) return;
    std::memcpy(p, value, n);
    p += n;
  };
  const int32_t magic = kDddMagic, frames = static_cast<int32_t>(mesh.frames.size());
  const int32_t colours = static_cast<int32_t>(mesh.colours.size()), texCount = static_cast<int32_t>(first.size());
  const double version = kNewestVersion;
  put(&magic, 4);
  put(&version, 8);
  put(&frames, 4);
  put(&colours, 4);
  put(&texCount, 4);
  put(mesh.colours.data(), 4 * mesh.colours.size());
  // Texture coordinates come from frame 0 alone, since frames share them by index; v is written
  // unchanged, matching the float form, which reads it without negation.
  for (const Vertex& v : first) {
    put(&v.u, 4);
    put(&v.v, 4);
  }
  for (const Frame& frame : mesh.frames) {
    const int32_t count = static_cast<int32_t>(frame.build.size());
    put(&count, 4);
    for (const Vertex& v : frame.build) {
      put(&v.x, 4);
      put(&v.y, 4);
      put(&v.z, 4);
      *p++ = static_cast<uint8_t>(NearestNormalIndex(v.nx, v.ny, v.nz));
      *p++ = static_cast<uint8_t>(v.colourIndex);
    }
  }
  return true;
}

}  // namespace vnt
