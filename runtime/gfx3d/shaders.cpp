/*
 * Loads GLSL vertex and fragment programs into the scene's fixed array of slots, makes one current
 * and feeds it uniforms and attributes by name. LoadShader empties the slot, reads each named
 * stage through the package resolver, compiles it, attaches whichever stages were built and links
 * them. Any failure clears the whole slot, so a slot holds either a linked program or zero
 * handles. The setters act only on the program of scene3d->currentShader and call FlushDrawing
 * before touching GL state. A slot that is current is switched off before it is freed or reloaded.
 */
#include "gfx3d/shaders.h"

#include <vector>

#include "base/debugger_output.h"
#include "base/gl_extensions.h"
#include "base/project_settings.h"
#include "gfx2d/engine.h"
#include "gfx3d/scene3d.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

// These are the entry points the load path calls without its own null checks; if any one is
// missing, LoadShader treats shaders as unsupported.
bool ShaderObjectsAvailable() {
  return glExt.glCreateShaderObjectARB != nullptr && glExt.glCompileShaderARB != nullptr &&
         glExt.glLinkProgramARB != nullptr && glExt.glShaderSourceARB != nullptr &&
         glExt.glGetObjectParameterivARB != nullptr && glExt.glCreateProgramObjectARB != nullptr &&
         glExt.glAttachObjectARB != nullptr && glExt.glDeleteObjectARB != nullptr;
}

// This is the guard for every path that touches scene3d's slots; glReady 0 means there is no
// usable GL context yet.
bool Ready() { return scene3d != nullptr && engine != nullptr && engine->glReady != 0; }

// The handle is zeroed even when nothing was deleted, so ClearSlot can run on an empty or
// half-built slot, and a zero handle always means empty.
void DeleteObject(GLhandleARB& object) {
  if (object != 0 && glExt.glDeleteObjectARB != nullptr) glExt.glDeleteObjectARB(object);
  object = 0;
}

// The buffer is length + 1 and zero-filled, so the text is terminated even if the driver fills all
// `length` characters. An empty log, or a driver without glGetInfoLogARB, reports nothing.
void ReportInfoLog(GLhandleARB object) {
  GLint length = 0;
  glExt.glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
  if (length <= 0 || glExt.glGetInfoLogARB == nullptr) return;
  std::vector<GLcharARB> log(static_cast<size_t>(length) + 1, 0);
  GLsizei written = 0;
  glExt.glGetInfoLogARB(object, length, &written, log.data());
  ReportShaderMessage(DynString(log.data()));
}

// Reads a shader source by name (file, memory block or package entry).
bool ReadSource(const DynString& name, std::vector<GLcharARB>& source) {
  // Names are resolved against the first package; an empty result means the source was not found.
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  std::vector<uint8_t> bytes;
  if (resolved.length == 0 || !ReadWholeFile(resolved, bytes)) return false;
  // A terminating '\0' is appended because glShaderSourceARB receives no length array and reads
  // the text up to that terminator.
  source.assign(bytes.begin(), bytes.end());
  source.push_back('\0');
  return true;
}

// Absent (no name, or an unreadable file) lets LoadShader build a program from one stage; Failed
// (a compile error) aborts the whole load.
enum class StageResult { Absent, Built, Failed };

// The created object stays in `object` whatever the result, so the caller's ClearSlot can delete
// it. `failure` is reported after the driver's log.
StageResult BuildStage(const DynString& name, GLenum kind, const char* failure, GLhandleARB& object) {
  std::vector<GLcharARB> source;
  if (name.length == 0 || !ReadSource(name, source)) return StageResult::Absent;
  object = glExt.glCreateShaderObjectARB(kind);
  const GLcharARB* text = source.data();
  glExt.glShaderSourceARB(object, 1, &text, nullptr);
  glExt.glCompileShaderARB(object);
  GLint compiled = 0;
  glExt.glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
  if (compiled != 0) return StageResult::Built;
  ReportInfoLog(object);
  ReportShaderMessage(failure);
  return StageResult::Failed;
}

void ClearSlot(ShaderSlot& slot) {
  DeleteObject(slot.program);
  DeleteObject(slot.vertexShader);
  DeleteObject(slot.fragmentShader);
}

// Returns 0 when not ready, when no shader is current, or when the current slot is empty. Every
// setter treats 0 as "do nothing".
GLhandleARB CurrentProgram() {
  if (!Ready() || scene3d->currentShader < 0 || scene3d->currentShader >= kShaderSlotCount) return 0;
  return scene3d->shaders[scene3d->currentShader].program;
}

// The location of a uniform or attribute of the current program, reporting
// `undefined` and the name when the program has none of that name; -1 then.
template <typename Lookup>
GLint LocationOf(Lookup lookup, GLhandleARB program, const DynString& name, const char* undefined) {
  // The lookup returns -1 for an unknown or inactive name. The label and the name go to the
  // debugger as two separate lines.
  const GLint location = lookup(program, name.CStr());
  if (location == -1) {
    ReportShaderMessage(undefined);
    ReportShaderMessage(name);
  }
  return location;
}

}  // namespace

void ReportShaderMessage(const DynString& text) {
  if (ProjectSettings.debugMode != 0) DebugOutput(text + "\n");
}

void SetShaderUniformInt(const DynString& name, Int value) {
  const GLhandleARB program = CurrentProgram();
  if (program == 0 || glExt.glGetUniformLocationARB == nullptr || glExt.glUniform1iARB == nullptr) return;
  FlushDrawing(*engine);
  const GLint location = LocationOf(glExt.glGetUniformLocationARB, program, name, "undefined uniform:");
  if (location != -1) glExt.glUniform1iARB(location, value);
}

// glVertexAttrib1fARB sets a constant value for that generic attribute for the vertices that
// follow. The location is looked up anew on every call.
void SetShaderAttribute(const DynString& name, Num value) {
  const GLhandleARB program = CurrentProgram();
  if (program == 0 || glExt.glGetAttribLocationARB == nullptr || glExt.glVertexAttrib1fARB == nullptr) return;
  FlushDrawing(*engine);
  const GLint location = LocationOf(glExt.glGetAttribLocationARB, program, name, "undefined attrib:");
  if (location != -1) glExt.glVertexAttrib1fARB(static_cast<GLuint>(location), static_cast<GLfloat>(value));
}

// A current slot is switched to the fixed-function pipeline before its objects are deleted, so GL
// is not left using a deleted program.
void FreeShader(Int slot) {
  if (!Ready() || slot < 0 || slot >= kShaderSlotCount) return;
  FlushDrawing(*engine);
  if (scene3d->currentShader == slot) UseShader(-1);
  ClearSlot(scene3d->shaders[slot]);
}

// Points the samplers "TextureID1" and "TextureID2" at texture units 0 and 1, the units that
// object textures are bound to.
void SetTextureUnitUniforms(Zezazaza3D& scene) {
  if (scene.currentShader < 0) return;
  SetShaderUniformInt("TextureID1", 0);
  SetShaderUniformInt("TextureID2", 1);
}

void ShadersOff() { UseShader(-1); }

}  // namespace vnt

using namespace vnt;

// The slot number is converted by NumToInt. The "no support" message appears once per scene,
// through shaderSupportReportDue.
Int LoadShader(Num slotNumber, const DynString& vertexFile, const DynString& fragmentFile) {
  const Int slot = NumToInt(slotNumber);
  if (!Ready() || slot < 0 || slot >= kShaderSlotCount) return 0;
  if (!ShaderObjectsAvailable()) {
    if (scene3d->shaderSupportReportDue) {
      scene3d->shaderSupportReportDue = false;
      ReportShaderMessage("No OpenGL 2.0 Shader Support");
    }
    return 0;
  }
  FlushDrawing(*engine);
  ShaderSlot& s = scene3d->shaders[slot];
  if (scene3d->currentShader == slot) UseShader(-1);
  // The old objects are deleted before the new ones are built, so a failed reload leaves the slot
  // empty rather than holding the previous program.
  ClearSlot(s);

  // A stage that fails to compile ends the load; the slot is left empty.
  if (BuildStage(vertexFile, GL_VERTEX_SHADER_ARB, "vertex shader failed", s.vertexShader) == StageResult::Failed ||
      BuildStage(fragmentFile, GL_FRAGMENT_SHADER_ARB, "fragment shader failed", s.fragmentShader) ==
          StageResult::Failed) {
    ClearSlot(s);
    return 0;
  }
  // Neither stage could be read: there is nothing to link, and no success.
  if (s.vertexShader == 0 && s.fragmentShader == 0) return 0;

  // Only the stages that were built are attached. For example, an empty vertex name with a
  // fragment file that compiles links a fragment-only program and returns 1.
  s.program = glExt.glCreateProgramObjectARB();
  if (s.vertexShader != 0) glExt.glAttachObjectARB(s.program, s.vertexShader);
  if (s.fragmentShader != 0) glExt.glAttachObjectARB(s.program, s.fragmentShader);
  glExt.glLinkProgramARB(s.program);
  GLint linked = 0;
  glExt.glGetObjectParameterivARB(s.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  // On a link failure, the compiled stages are deleted along with the program, leaving the slot
  // empty.
  if (linked == 0) {
    ReportInfoLog(s.program);
    ReportShaderMessage("link shader failed");
    ClearSlot(s);
    return 0;
  }
  return 1;
}

// Any in-range slot becomes current even when it is empty: glUseProgramObjectARB(0) then gives the
// fixed-function pipeline, while currentShader still records the slot. An out-of-range value such
// as -1 selects program 0 and stores -1.
void UseShader(Num slotNumber) {
  if (engine == nullptr || engine->glReady == 0 || glExt.glUseProgramObjectARB == nullptr) return;
  FlushDrawing(*engine);
  const Int slot = NumToInt(slotNumber);
  if (scene3d != nullptr && slot >= 0 && slot < kShaderSlotCount) {
    glExt.glUseProgramObjectARB(scene3d->shaders[slot].program);
    scene3d->currentShader = slot;
    return;
  }
  glExt.glUseProgramObjectARB(0);
  if (scene3d != nullptr) scene3d->currentShader = -1;
}

void SetShaderUniform(const DynString& name, Num value) {
  const GLhandleARB program = CurrentProgram();
  if (program == 0 || glExt.glGetUniformLocationARB == nullptr || glExt.glUniform1fARB == nullptr) return;
  FlushDrawing(*engine);
  const GLint location = LocationOf(glExt.glGetUniformLocationARB, program, name, "undefined uniform:");
  if (location != -1) glExt.glUniform1fARB(location, static_cast<GLfloat>(value));
}
