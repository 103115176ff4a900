// Object files: the normal table, the binary and text readers with every
// refusal, triangulation and bounding spheres, byte-exact round trips through
// the saver, world files with their textures (on disk and in a package), and
// free object numbers. Fixture files come from the small writer below, never
// from the saver under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/error_log.h"
#include "base/gl.h"
#include "gfx3d/ddd_format.h"
#include "gfx3d/normal_table.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "package_writer.h"
#include "support/child_process.h"
#include "support/ddd_writer.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"
#include "system/ini_file.h"

namespace {

using vnt::Frame;
using vnt::MeshObjectX;
using vnt::Vertex;
using vnt::scene3d;

using Writer = vnt::test::DddWriter;

// The same magic as the drawing tests' fixture files.
constexpr int32_t kMagic = vnt::test::kDddMagic;

// The 98-byte version-2.0 file: one white triangle.
std::vector<uint8_t> TriangleFile(double version = 2.0) {
  Writer w;
  // Layout: magic at byte 0, version at 4, frames at 12, colours at 16 and vertices at 20, then
  // the colour at 24 and six u/v floats at 28. The frame's vertex count is at 52, then 14 bytes
  // per vertex from 56 (x, y, z, then a normal byte and a colour byte). That gives 56 + 3 × 14 =
  // 98 bytes.
  w.Put(kMagic).Put(version).Put<int32_t>(1).Put<int32_t>(1).Put<int32_t>(3);
  w.Put<uint32_t>(0x00FFFFFF);
  for (float uv : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) w.Put(uv);
  w.Put<int32_t>(3);
  const float corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const auto& c : corners) w.Put(c[0]).Put(c[1]).Put(c[2]).Byte(0).Byte(0);
  return w.bytes;
}

// The table as the data file gives it.
std::vector<std::array<float, 3>> DataFileNormals() {
  std::ifstream in(NORMAL_TABLE_FILE);
  std::vector<std::array<float, 3>> normals;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines starting with '#' are skipped, and each other line gives one normal of
    // three floats.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::array<float, 3> n{};
    fields >> n[0] >> n[1] >> n[2];
    normals.push_back(n);
  }
  return normals;
}

std::vector<std::string> LogLines() {
  std::ifstream in(vnt::ErrorLogPath());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A trailing carriage return is removed, so lines compare the same whatever the line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ObjectFiles : public vnt::test::GLSceneTest {
 protected:
  // The log is deleted first, so each test reads only the lines it caused, and every object number
  // starts empty.
  void SetUp() override {
    GLEngineTest::SetUp();
    vnt::DeleteErrorLog();
    for (int n = 0; n < vnt::kObjectCount; ++n) vnt::ClearObject(n);
  }
  static vnt::ObjectEntry& Object(int n) { return scene3d->objects[static_cast<size_t>(n)]; }
  // Loads bytes written to a file; returns the file's path.
  std::string Load(const std::string& name, const std::vector<uint8_t>& bytes, int n) {
    const std::string path = File(name, bytes);
    LoadObject(path.c_str(), n);
    return path;
  }
  // The load failed with `text` then the name in the log, the object cleared.
  void ExpectRefused(const std::string& path, const std::string& text, const std::string& what) {
    // A refusal writes two lines to the log, the reason and then the file's path, so the last two
    // lines are checked. The object is always number 5.
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u) << what;
    EXPECT_EQ(lines[lines.size() - 2], text) << what;
    EXPECT_EQ(lines.back(), path) << what;
    EXPECT_EQ(Object(5).inUse, 0) << what;
    EXPECT_TRUE(Object(5).meshes.empty()) << what;
  }
};

TEST_F(ObjectFiles, NormalTableEqualsTheDataFile) {
  const auto normals = DataFileNormals();
  // 162 normals, compared as exact floats.
  ASSERT_EQ(normals.size(), 162u);
  for (int i = 0; i < 162; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(vnt::kNormalTable[i][k], normals[i][k]) << i;
}

TEST_F(ObjectFiles, BinaryVersionTwoTriangle) {
  Load("triangle.ddd", TriangleFile(), 5);
  const vnt::ObjectEntry& entry = Object(5);
  ASSERT_EQ(entry.inUse, 1);
  // A single-object file leaves `world` at 0; world files set it to 1.
  EXPECT_EQ(entry.world, 0);
  ASSERT_EQ(entry.meshes.size(), 1u);
  const MeshObjectX& mesh = entry.meshes[0];
  ASSERT_EQ(mesh.frames.size(), 1u);
  EXPECT_EQ(mesh.frames[0].build.size(), 3u);
  EXPECT_EQ(mesh.frames[0].triangles.size(), 3u);
  EXPECT_EQ(mesh.working.size(), 3u);
  // The only colour is white, so the mesh is marked as having no vertex colours.
  EXPECT_FALSE(mesh.vertexColours) << "only white";
  EXPECT_TRUE(mesh.normalsDone);
  const Vertex& v = mesh.frames[0].build[1];
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.u, 1.0f);
  EXPECT_EQ(v.v, 0.0f);
  EXPECT_EQ(mesh.frames[0].build[2].v, 1.0f) << "version 2.0 keeps v as stored";
  // White unpacks to 1 in every channel.
  EXPECT_EQ(v.r, 1.0f);
  EXPECT_EQ(v.a, 1.0f);
  EXPECT_EQ(v.colour, 0x00FFFFFFu);
  EXPECT_EQ(v.nx, vnt::kNormalTable[0][0]);
}

TEST_F(ObjectFiles, CompactFramesScaleOffsetAndNegateV) {
  Writer w;
  // Version 1.5 with one frame, two colours and three vertices. Each frame gives an offset and a
  // scale for x, y and z, then 5 bytes per vertex: x, y, z, normal index and colour index.
  w.Put(kMagic).Put(1.5).Put<int32_t>(1).Put<int32_t>(2).Put<int32_t>(3);
  w.Put<uint32_t>(0x000000FF).Put<uint32_t>(0x0000FF00);
  const float uv[3][2] = {{0.25f, 0.5f}, {0.75f, 0.125f}, {1.0f, 1.0f}};
  for (const auto& p : uv) w.Put(p[0]).Put(p[1]);
  const float offset[3] = {1, 2, 3}, scale[3] = {0.5f, 2, 0.25f};
  w.Put<int32_t>(3);
  for (float o : offset) w.Put(o);
  for (float s : scale) w.Put(s);
  const int q[3][5] = {{3, 4, 5, 7, 1}, {1, 2, 3, 161, 0}, {255, 0, 128, 0, 1}};
  for (const auto& v : q)
    for (int b : v) w.Byte(b);
  Load("compact.ddd", w.bytes, 5);
  ASSERT_EQ(Object(5).inUse, 1);
  const auto normals = DataFileNormals();
  const auto& build = Object(5).meshes[0].frames[0].build;
  for (int i = 0; i < 3; ++i) {
    // Position = (byte - offset) × scale. For the first vertex, x = (3 - 1) × 0.5 = 1, y = (4 - 2)
    // × 2 = 4 and z = (5 - 3) × 0.25 = 0.5.
    EXPECT_EQ(build[i].x, (static_cast<float>(q[i][0]) - offset[0]) * scale[0]) << i;
    EXPECT_EQ(build[i].y, (static_cast<float>(q[i][1]) - offset[1]) * scale[1]) << i;
    EXPECT_EQ(build[i].z, (static_cast<float>(q[i][2]) - offset[2]) * scale[2]) << i;
    EXPECT_EQ(build[i].u, uv[i][0]);
    EXPECT_EQ(build[i].v, -uv[i][1]) << "compact frames negate v";
    // Normal index 161 is the table's last entry.
    EXPECT_EQ(build[i].nx, normals[q[i][3]][0]);
    EXPECT_EQ(build[i].nz, normals[q[i][3]][2]);
    // Tangent and binormal come from table entry 0, whatever the vertex's normal index.
    EXPECT_EQ(build[i].tangentY, normals[0][1]);
    EXPECT_EQ(build[i].binormalZ, normals[0][2]);
    EXPECT_EQ(build[i].colourIndex, static_cast<uint32_t>(q[i][4]));
  }
  // Vertex 0 has colour index 1, that is 0x0000FF00. With red in the low byte, this is pure green.
  EXPECT_EQ(build[0].g, 1.0f);
  EXPECT_EQ(build[0].r, 0.0f);
  EXPECT_TRUE(Object(5).meshes[0].vertexColours);
}

TEST_F(ObjectFiles, BinaryRefusals) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    const char* log;
  };
  std::vector<Case> cases;
  // Versions just above 1.0 and 2.0, and NaN, are all refused.
  for (double version : {1.01, 2.01, std::numeric_limits<double>::quiet_NaN()}) {
    cases.push_back({"version " + std::to_string(version), TriangleFile(version), "Wrong .ddd version."});
  }
  const std::vector<uint8_t> whole = TriangleFile();
  // Every shorter prefix of the 98 bytes, from empty to 97 bytes, must be refused.
  for (size_t length = 0; length < whole.size(); ++length) {
    cases.push_back({"cut at " + std::to_string(length),
                     std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)), "# read error"});
  }
  auto patched = [&whole](size_t offset, const void* value, size_t n) {
    std::vector<uint8_t> b = whole;
    std::memcpy(b.data() + offset, value, n);
    return b;
  };
  const uint8_t bad162 = 162, badColour = 1;
  const int32_t two = 2;
  // Offset 56 + 12 is the first vertex's normal byte. 162 is one past the table.
  cases.push_back({"normal index 162", patched(56 + 12, &bad162, 1), "# read error"});
  // Colour index 1 when the file has only one colour.
  cases.push_back({"colour index C", patched(56 + 13, &badColour, 1), "# read error"});
  // Offset 52 is the frame's vertex count, set to 2 against the header's 3.
  cases.push_back({"V other than T", patched(52, &two, 4), "# read error"});
  // -1 and INT32_MAX as the frame, colour and vertex counts, at offsets 12, 16 and 20.
  for (int32_t count : {-1, 0x7FFFFFFF}) {
    for (const auto& [field, offset] : {std::pair{"F", 12}, std::pair{"C", 16}, std::pair{"T", 20}}) {
      cases.push_back({std::string(field) + " = " + std::to_string(count), patched(offset, &count, 4), "# read error"});
    }
  }
  cases.push_back({"neither form", Text("hello world\n"), "# read error"});
  int i = 0;
  for (const Case& c : cases) {
    vnt::DeleteErrorLog();
    // Each case uses its own file name, so the logged path identifies it.
    const std::string path = Load("refused" + std::to_string(i++) + ".ddd", c.bytes, 5);
    ExpectRefused(path, c.log, c.name);
  }
}

// A text file: a triangle (or any polygon) over three vertices.
std::string TextFile(const std::string& version, const std::string& polygons, const std::string& frames,
                     const std::string& tex = "3 0 0 1 0.5 0 1") {
  // The default texture line is a count of 3, then the pairs (0, 0), (1, 0.5) and (0, 1).
  return "DDDA " + version + "\n" + tex + "\n" + polygons + "\n" + frames + "\n";
}

TEST_F(ObjectFiles, TextForms) {
  // 1.0: positions only, one fan marker per polygon, v negated.
  Load("t10.ddd", Text(TextFile("1.0", "1\n255 128 0 3 0 0 1 1 2 2", "1\n3\n0 0 0\n2 0 0\n0 2 0")), 5);
  ASSERT_EQ(Object(5).inUse, 1);
  const MeshObjectX& mesh = Object(5).meshes[0];
  EXPECT_FALSE(mesh.normalsDone) << "no normals in 1.0: the renderer makes them";
  const auto& build = mesh.frames[0].build;
  ASSERT_EQ(build.size(), 4u);
  // 0xFFFFFFFD is -3, the same fan marker colour that AddVertex uses.
  EXPECT_EQ(build[0].colour, 0xFFFFFFFDu) << "a fan marker first";
  EXPECT_EQ(build[0].x, 0.0f);
  EXPECT_EQ(build[0].r, 1.0f);
  EXPECT_EQ(build[0].a, 1.0f);
  EXPECT_EQ(build[2].x, 2.0f);
  // build[2] is the polygon's second corner, vertex 1 with texture pair 1, (1, 0.5), so v is
  // stored as -0.5.
  EXPECT_EQ(build[2].u, 1.0f);
  EXPECT_EQ(build[2].v, -0.5f);
  // 255 + 128 × 256: red in the low byte, green in the next.
  EXPECT_EQ(build[1].colour, 255u + 128u * 256u);
  EXPECT_EQ(build[1].colourIndex, 1u);
  // The mesh's colour list holds the marker and then the polygon's colour.
  EXPECT_EQ(mesh.colours, (std::vector<uint32_t>{0xFFFFFFFDu, 255u + 128u * 256u}));
  EXPECT_EQ(mesh.frames[0].triangles.size(), 3u);

  // 1.1: six numbers per vertex; comments and CR LF anywhere.
  Load("t11.ddd",
       Text("# an object\r\nDDDA 1.1 # version\r\n3 0 0 1 0 0 1\r\n1\r\n0 0 255 3 0 0 1 1 2 2\r\n"
            "1\r\n3\r\n0 0 0 0 0 1\r\n1 0 0 0 0 1\r\n0 1 0 0 1 0 # last\r\n"),
       5);
  ASSERT_EQ(Object(5).inUse, 1);
  EXPECT_TRUE(Object(5).meshes[0].normalsDone);
  // build[3] is the third vertex, whose last three numbers give the normal (0, 1, 0).
  EXPECT_EQ(Object(5).meshes[0].frames[0].build[3].ny, 1.0f);

  // A four-corner polygon: (a, b, c), (a, c, d).
  Load("quad.ddd", Text(TextFile("1.0", "1\n9 9 9 4 0 0 1 1 2 2 3 0", "1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0")), 5);
  ASSERT_EQ(Object(5).inUse, 1);
  const auto& tris = Object(5).meshes[0].frames[0].triangles;
  ASSERT_EQ(tris.size(), 6u);
  const float expectedX[6] = {0, 1, 1, 0, 1, 0};
  const float expectedY[6] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tris[i].x, expectedX[i]) << i;
    EXPECT_EQ(tris[i].y, expectedY[i]) << i;
  }

  struct Refusal {
    const char* name;
    std::string text;
  };
  // Vertex index 3 and texture index 3 are each one past three entries.
  const Refusal refusals[] = {
      {"version 1.2", TextFile("1.2", "1\n255 0 0 3 0 0 1 1 2 2", "1\n3\n0 0 0\n1 0 0\n0 1 0")},
      {"another first token", "DDDB 1.0\n0\n0\n0\n"},
      {"vertex index out of range", TextFile("1.0", "1\n255 0 0 3 0 0 1 1 3 2", "1\n3\n0 0 0\n1 0 0\n0 1 0")},
      {"texture index out of range", TextFile("1.0", "1\n255 0 0 3 0 0 1 1 2 3", "1\n3\n0 0 0\n1 0 0\n0 1 0")},
      {"colour above 255", TextFile("1.0", "1\n256 0 0 3 0 0 1 1 2 2", "1\n3\n0 0 0\n1 0 0\n0 1 0")},
      {"not a number", TextFile("1.0", "1\n255 0 0 3 0 0 1 1 2 2", "1\n3\n0 0 0\n1 x 0\n0 1 0")},
      {"negative count", TextFile("1.0", "-1", "0")},
      {"cut short", TextFile("1.0", "1\n255 0 0 3 0 0 1 1 2 2", "1\n3\n0 0 0\n1 0")},
  };
  int i = 0;
  for (const Refusal& r : refusals) {
    vnt::DeleteErrorLog();
    const std::string path = Load("text" + std::to_string(i++) + ".ddd", Text(r.text), 5);
    ExpectRefused(path, "# read error", r.name);
  }
}

// A mesh of one frame whose build vertices are identified by x; markers by colour.
MeshObjectX BuildList(const std::vector<long long>& items) {
  // Negative items become marker colours (-1 list, -2 strip, -3 fan, as the cases show). Other
  // items become white corners identified by x.
  MeshObjectX mesh;
  mesh.frames.resize(1);
  for (long long item : items) {
    Vertex v{};
    if (item < 0) {
      v.colour = static_cast<uint32_t>(item);
    } else {
      v.x = static_cast<float>(item);
      v.colour = 0x00FFFFFF;
    }
    mesh.frames[0].build.push_back(v);
  }
  return mesh;
}

TEST_F(ObjectFiles, TriangulateAndBoundingSpheres) {
  const long long corner = static_cast<long long>(int32_t(0xFFFFFFFC));  // -4: a corner, not a marker
  struct Case {
    const char* name;
    std::vector<long long> build;
    std::vector<float> triangles;  // x of each corner; -4 for the 0xFFFFFFFC vertex
  };
  // A list is the default, and a trailing corner that does not complete a triangle is dropped. In
  // the mixed case, the strip 4 to 7 gives (4, 5, 6) and (6, 5, 7).
  const Case cases[] = {
      {"strip", {-2, 1, 2, 3, 4, 5}, {1, 2, 3, 3, 2, 4, 3, 4, 5}},
      {"fan", {-3, 1, 2, 3, 4}, {1, 2, 3, 1, 3, 4}},
      {"list", {-1, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"list without a marker", {1, 2, 3, 4}, {1, 2, 3}},
      {"0xFFFFFFFC is a corner", {-3, 1, corner, 3}, {1, -4, 3}},
      {"mixed", {-1, 1, 2, 3, -2, 4, 5, 6, 7, -3, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    MeshObjectX mesh = BuildList(c.build);
    mesh.Triangulate();
    std::vector<float> xs;
    for (const Vertex& v : mesh.frames[0].triangles) xs.push_back(v.colour == 0xFFFFFFFCu ? -4.0f : v.x);
    EXPECT_EQ(xs, c.triangles) << c.name;
    // The working list always matches the triangle list in size.
    EXPECT_EQ(mesh.working.size(), mesh.frames[0].triangles.size()) << c.name;
  }

  // A unit cube's corners: centre (0.5, 0.5, 0.5), radius sqrt(3) / 2.
  MeshObjectX unitCube;
  unitCube.frames.resize(1);
  for (int t = 0; t < 8; t += 1) {
    Vertex v{};
    // The three low bits of t pick the corner's x, y and z, giving all eight corners of the unit
    // cube.
    v.x = static_cast<float>(t & 1);
    v.y = static_cast<float>((t >> 1) & 1);
    v.z = static_cast<float>((t >> 2) & 1);
    unitCube.frames[0].triangles.push_back(v);
  }
  vnt::ComputeBoundingSpheres(unitCube);
  EXPECT_FLOAT_EQ(unitCube.frames[0].centre[1], 0.5f);
  // sqrt(3) / 2 ≈ 0.866, the distance from the centre to any corner.
  EXPECT_FLOAT_EQ(unitCube.frames[0].radius, std::sqrt(3.0f) / 2.0f);

  // Two corners make no triangle: the sphere is (0, 0, 0) with radius 0, not NaN.
  MeshObjectX twoCorners = BuildList({3, 5});
  twoCorners.Triangulate();
  vnt::ComputeBoundingSpheres(twoCorners);
  EXPECT_TRUE(twoCorners.frames[0].triangles.empty());
  EXPECT_EQ(twoCorners.frames[0].radius, 0.0f);
  EXPECT_EQ(twoCorners.frames[0].centre[0], 0.0f);
}

// What the saver must write for a version-1.0 text file's values: version
// 2.0, the colour list, frame 0's u and v, every normal index 0.
std::vector<uint8_t> ExpectedSave(const std::vector<uint32_t>& colours, const std::vector<Vertex>& frame0,
                                  const std::vector<std::vector<Vertex>>& frames) {
  Writer w;
  // The header has the same layout as the fixture writer's, with version 2.0.
  w.Put(kMagic).Put(2.0).Put(static_cast<int32_t>(frames.size())).Put(static_cast<int32_t>(colours.size()));
  w.Put(static_cast<int32_t>(frame0.size()));
  for (uint32_t c : colours) w.Put(c);
  for (const Vertex& v : frame0) w.Put(v.u).Put(v.v);
  for (const auto& frame : frames) {
    w.Put(static_cast<int32_t>(frame.size()));
    // The normal byte is always 0, followed by the corner's colour index.
    for (const Vertex& v : frame) w.Put(v.x).Put(v.y).Put(v.z).Byte(0).Byte(static_cast<int>(v.colourIndex));
  }
  return w.bytes;
}

TEST_F(ObjectFiles, RoundTripsAreByteExact) {
  Load("triangle.ddd", TriangleFile(), 5);
  const std::string out = dir_ + "/triangle-saved.ddd";
  ASSERT_EQ(SaveObject(out.c_str(), 5), 1);
  // A version-2.0 file is saved back to the same 98 bytes.
  EXPECT_EQ(ReadFile(out), TriangleFile()) << "the 98 bytes come back";

  // Compact, saved, loaded and saved again: the same bytes.
  Writer w;
  // Version 1.25, compact, with two frames, one colour and three vertices.
  w.Put(kMagic).Put(1.25).Put<int32_t>(2).Put<int32_t>(1).Put<int32_t>(3).Put<uint32_t>(0x123456);
  for (float uv : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) w.Put(uv);
  for (int frame = 0; frame < 2; ++frame) {
    w.Put<int32_t>(3).Put(0.0f).Put(0.0f).Put(0.0f).Put(0.1f).Put(0.2f).Put(0.3f);
    for (int v = 0; v < 3; ++v) w.Byte(10 * v + frame).Byte(20 * v).Byte(30 * v).Byte(40 * v + 3).Byte(0);
  }
  Load("compact.ddd", w.bytes, 5);
  const std::string first = dir_ + "/first.ddd", second = dir_ + "/second.ddd";
  ASSERT_EQ(SaveObject(first.c_str(), 5), 1);
  LoadObject(first.c_str(), 6);
  ASSERT_EQ(SaveObject(second.c_str(), 6), 1);
  EXPECT_EQ(ReadFile(first), ReadFile(second));
  // Comparing v after a save and a reload checks the sign of v across the compact and 2.0 forms.
  EXPECT_EQ(Object(6).meshes[0].frames[1].build[2].v, Object(5).meshes[0].frames[1].build[2].v)
      << "saved then loaded: the same coordinates";

  // Text: the first save is what the writer makes of the text's values.
  Load("text.ddd",
       Text(TextFile("1.0", "2\n255 0 0 3 0 0 1 1 2 2\n0 255 0 3 2 2 1 1 0 0", "2\n3\n0 0 0\n2 0 0\n0 2 0\n3\n1 1 1\n3 1 1\n1 3 1")),
       5);
  const MeshObjectX& mesh = Object(5).meshes[0];
  std::vector<std::vector<Vertex>> frames;
  for (const Frame& f : mesh.frames) frames.push_back(f.build);
  ASSERT_EQ(SaveObject(first.c_str(), 5), 1);
  EXPECT_EQ(ReadFile(first), ExpectedSave(mesh.colours, mesh.frames[0].build, frames));
  LoadObject(first.c_str(), 6);
  ASSERT_EQ(SaveObject(second.c_str(), 6), 1);
  EXPECT_EQ(ReadFile(first), ReadFile(second));
}

TEST_F(ObjectFiles, SavesThatCannotWorkReturnZeroAndKeepTheOldFile) {
  const std::string keep = File("keep.ddd", {1, 2, 3});
  // A memory block's name is used as the path to save to.
  vnt::MemoryBlock block(200);
  Load("triangle.ddd", TriangleFile(), 5);
  EXPECT_EQ(SaveObject(block.Name(), 5), 0) << "a memory name";
  EXPECT_EQ(SaveObject(keep.c_str(), 7), 0) << "an empty object";
  EXPECT_EQ(SaveObject((dir_ + "/no/such/dir/x.ddd").c_str(), 5), 0) << "a missing directory";
  EXPECT_EQ(SaveObject(keep.c_str(), 4096), 0) << "a number past the table";
  // A 50-byte limit cuts off the 98-byte write.
  vnt::test::WithFileSizeLimit(50, [&] { EXPECT_EQ(SaveObject(keep.c_str(), 5), 0) << "a write cut short"; });

  // 256 distinct polygon colours and the fan marker: 257 colours, more than a byte indexes.
  std::string polygons = "256\n";
  // Each polygon's red is i, with green 1 and blue 2, so all 256 colours differ. Together with the
  // fan marker, that makes 257, one more than a colour-index byte can hold.
  for (int i = 0; i < 256; ++i) polygons += std::to_string(i) + " 1 2 3 0 0 1 1 2 2\n";
  Load("colours.ddd", Text(TextFile("1.0", polygons, "1\n3\n0 0 0\n1 0 0\n0 1 0")), 8);
  ASSERT_EQ(Object(8).meshes[0].colours.size(), 257u);
  EXPECT_EQ(SaveObject(keep.c_str(), 8), 0) << "257 colours";
  // None of the failed saves touched the three bytes already in the file.
  EXPECT_EQ(ReadFile(keep), (std::vector<uint8_t>{1, 2, 3})) << "the old file is untouched";
}

TEST_F(ObjectFiles, WorldFilesOnDiskAndInAPackage) {
  const auto png = [](uint8_t r, uint8_t g) { return vnt::test::PngBytes(vnt::test::SolidImage(8, 8, r, g, 0), 3); };
  // Textures are numbered from 1. ta=1 gives textureA 0 and tb=2 gives textureB 1. For part 2,
  // ta=2 gives 1 and tb=0 gives 0.
  const std::string world =
      ";DDW world\n[textures]\ncount=2\n1=tex_a.png\n2=tex_b.png\n"
      "[objects]\ncount=3\n1=part1.ddd\n1ta=1\n1tb=2\n2=part2.ddd\n2ta=2\n2tb=0\n3=missing.ddd\n";
  ASSERT_EQ(system(("mkdir -p '" + dir_ + "/world'").c_str()), 0);
  File("world/tex_a.png", png(255, 0));
  File("world/tex_b.png", png(0, 255));
  File("world/part1.ddd", TriangleFile());
  File("world/part2.ddd", TriangleFile());
  const std::string worldPath = File("world/world.ddw", Text(world));

  // The program's own INI file stays open and unchanged.
  const std::string ini = File("settings.ini", Text("[game]\nlevel=3\n"));
  // Loading the world file must not replace the program's open INI table.
  IniOpen(ini.c_str());

  auto check = [&](const std::string& what) {
    const vnt::ObjectEntry& entry = Object(3);
    EXPECT_EQ(entry.inUse, 1) << what;
    EXPECT_EQ(entry.world, 1) << what;
    ASSERT_EQ(entry.meshes.size(), 3u) << what;
    EXPECT_EQ(entry.meshes[0].textureA, 0) << what;
    EXPECT_EQ(entry.meshes[0].textureB, 1) << what;
    EXPECT_EQ(entry.meshes[1].textureA, 1) << what;
    EXPECT_EQ(entry.meshes[1].textureB, 0) << what;
    EXPECT_EQ(entry.meshes[0].frames[0].triangles.size(), 3u) << what;
    EXPECT_TRUE(entry.meshes[2].frames.empty()) << what << ": the missing part is an empty mesh";
    ASSERT_EQ(entry.textures.size(), 2u) << what;
    for (uint32_t t : entry.textures) EXPECT_TRUE(glIsTexture(t)) << what;
  };
  LoadObject(worldPath.c_str(), 3);
  check("on disk");
  // The missing part is logged by its full path and leaves an empty mesh.
  EXPECT_EQ(LogLines().back(), dir_ + "/world/missing.ddd");
  EXPECT_STREQ(IniGet("game", "level", "none").CStr(), "3") << "the INI table is the program's";
  EXPECT_STREQ(vnt::ProgramIniTable().iniName.CStr(), ini.c_str());

  // The texture names are copied before the reload, which must delete them.
  const std::vector<uint32_t> textures = Object(3).textures;
  Load("triangle.ddd", TriangleFile(), 3);
  for (uint32_t t : textures) EXPECT_FALSE(glIsTexture(t)) << "textures go with the entry";
  EXPECT_EQ(Object(3).world, 0);

  std::string error;
  ASSERT_TRUE(vnt::tools::WritePackage(dir_ + "/world.pak",
                                       {{"world.ddw", Text(world)},
                                        {"tex_a.png", png(255, 0)},
                                        {"tex_b.png", png(0, 255)},
                                        {"part1.ddd", TriangleFile()},
                                        {"part2.ddd", TriangleFile()}},
                                       false, vnt::tools::OffsetBase::FromEnd, error))
      << error;
  // While the package name is set, "world.ddw" and its parts resolve inside the package. The name
  // is cleared straight after the load.
  package_->packageName = (dir_ + "/world.pak").c_str();
  LoadObject("world.ddw", 3);
  package_->packageName = "";
  check("from a package");
}

TEST_F(ObjectFiles, FreeObjectNumbers) {
  EXPECT_EQ(GetFreeObjectNumber(), 0);
  Load("a.ddd", TriangleFile(), 0);
  Load("b.ddd", TriangleFile(), 1);
  EXPECT_EQ(GetFreeObjectNumber(), 2);
  // The failed load into 0 leaves it unused, so 0 is the lowest free number again.
  Load("bad.ddd", Text("nothing"), 0);
  EXPECT_EQ(GetFreeObjectNumber(), 0) << "a failed load frees the number";
  LoadObject("a.ddd", -1);  // outside the table: nothing happens
  LoadObject("a.ddd", 4096);
  // With every number in use there is no free one, shown as -1. The flags are cleared again
  // afterwards.
  for (int n = 0; n < vnt::kObjectCount; ++n) Object(n).inUse = 1;
  EXPECT_EQ(GetFreeObjectNumber(), -1);
  for (int n = 0; n < vnt::kObjectCount; ++n) Object(n).inUse = 0;
}

}  // namespace
