/*
 * Fills the process-wide glExt table of extension entry points through a caller-supplied lookup,
 * and offers helpers to read the context's extension string and test it for whole names.
 * LoadGLExtensions resets the table, loads the multitexture-and-buffer group and the shader group
 * only when their extension name occurs in the string, and loads the framebuffer group unless
 * VANTREL_NO_FBO is 1. Entries the lookup cannot supply stay null.
 */
#include "base/gl_extensions.h"

#include <cstdlib>
#include <cstring>

namespace vnt {

GLExtensions glExt = {};

namespace {

// Casts the lookup's untyped result to the entry's own pointer type; a null result leaves the
// entry null.
template <typename Entry>
void Load(Entry& entry, GLProcLookup lookup, const char* name) {
  entry = reinterpret_cast<Entry>(lookup(name));
}

}  // namespace

void LoadGLExtensions(const char* extensions, GLProcLookup lookup) {
  // Reset on every call so a later context never keeps entries loaded for an earlier one whose
  // groups it lacks.
  glExt = GLExtensions{};
  // A substring match: the group loads whenever this text occurs anywhere in the string.
  if (extensions != nullptr && std::strstr(extensions, "GL_ARB_multitexture") != nullptr) {
    Load(glExt.glActiveTextureARB, lookup, "glActiveTextureARB");
    Load(glExt.glMultiTexCoord2fARB, lookup, "glMultiTexCoord2fARB");
    Load(glExt.glClientActiveTextureARB, lookup, "glClientActiveTextureARB");
    Load(glExt.glGenBuffersARB, lookup, "glGenBuffersARB");
    Load(glExt.glBindBufferARB, lookup, "glBindBufferARB");
    Load(glExt.glBufferDataARB, lookup, "glBufferDataARB");
    Load(glExt.glDeleteBuffersARB, lookup, "glDeleteBuffersARB");
    Load(glExt.glMapBufferARB, lookup, "glMapBufferARB");
    Load(glExt.glUnmapBufferARB, lookup, "glUnmapBufferARB");
    Load(glExt.glGetBufferParameterivARB, lookup, "glGetBufferParameterivARB");
  }
  if (extensions != nullptr && std::strstr(extensions, "GL_ARB_fragment_program") != nullptr) {
    Load(glExt.glCreateProgramObjectARB, lookup, "glCreateProgramObjectARB");
    Load(glExt.glDeleteObjectARB, lookup, "glDeleteObjectARB");
    Load(glExt.glCreateShaderObjectARB, lookup, "glCreateShaderObjectARB");
    Load(glExt.glShaderSourceARB, lookup, "glShaderSourceARB");
    Load(glExt.glCompileShaderARB, lookup, "glCompileShaderARB");
    Load(glExt.glGetObjectParameterivARB, lookup, "glGetObjectParameterivARB");
    Load(glExt.glAttachObjectARB, lookup, "glAttachObjectARB");
    Load(glExt.glGetInfoLogARB, lookup, "glGetInfoLogARB");
    Load(glExt.glLinkProgramARB, lookup, "glLinkProgramARB");
    Load(glExt.glUseProgramObjectARB, lookup, "glUseProgramObjectARB");
    Load(glExt.glGetUniformLocationARB, lookup, "glGetUniformLocationARB");
    Load(glExt.glUniform1fARB, lookup, "glUniform1fARB");
    Load(glExt.glUniform1iARB, lookup, "glUniform1iARB");
    Load(glExt.glGetAttribLocationARB, lookup, "glGetAttribLocationARB");
    Load(glExt.glVertexAttrib1fARB, lookup, "glVertexAttrib1fARB");
  }
  // VANTREL_NO_FBO=1 leaves the framebuffer-object group unloaded: render
  // targets then take their back-buffer fall-back (for tests and for drivers
  // whose framebuffer objects misbehave).
  const char* noFramebufferObjects = std::getenv("VANTREL_NO_FBO");
  // Only the exact value 1 skips the group; any other value, or an unset variable, loads it.
  if (noFramebufferObjects != nullptr && std::strcmp(noFramebufferObjects, "1") == 0) return;
  Load(glExt.glBindRenderbufferEXT, lookup, "glBindRenderbufferEXT");
  Load(glExt.glDeleteRenderbuffersEXT, lookup, "glDeleteRenderbuffersEXT");
  Load(glExt.glGenRenderbuffersEXT, lookup, "glGenRenderbuffersEXT");
  Load(glExt.glRenderbufferStorageEXT, lookup, "glRenderbufferStorageEXT");
  Load(glExt.glBindFramebufferEXT, lookup, "glBindFramebufferEXT");
  Load(glExt.glDeleteFramebuffersEXT, lookup, "glDeleteFramebuffersEXT");
  Load(glExt.glGenFramebuffersEXT, lookup, "glGenFramebuffersEXT");
  Load(glExt.glCheckFramebufferStatusEXT, lookup, "glCheckFramebufferStatusEXT");
  Load(glExt.glFramebufferTexture2DEXT, lookup, "glFramebufferTexture2DEXT");
  Load(glExt.glFramebufferRenderbufferEXT, lookup, "glFramebufferRenderbufferEXT");
  Load(glExt.glGetFramebufferAttachmentParameterivEXT, lookup, "glGetFramebufferAttachmentParameterivEXT");
}

const char* CurrentExtensionString() {
  // glGetString returns unsigned bytes; the cast only changes the pointer type.
  return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

bool HasWholeWord(const char* list, const char* name) {
  if (list == nullptr || name == nullptr || name[0] == '\0') return false;
  const size_t length = std::strlen(name);
  // Each further search starts one character past the last hit, so a name that first occurs inside
  // a longer word can still match later.
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool startOk = at == list || at[-1] == ' ';
    // For name GL_EXT_fog in "GL_EXT_fog_coord GL_EXT_fog", the hit at 0 fails on the following
    // underscore, and the hit at 17 follows a blank and ends the list, giving true.
    const bool endOk = at[length] == ' ' || at[length] == '\0';
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace vnt
