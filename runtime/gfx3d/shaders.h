// GLSL shader programs in numbered slots, switched and fed float uniforms by
// name. Messages go to an attached debugger while the project's debug mode
// is on.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// Compiles and links the vertex and fragment shaders of two files (disk,
// "mem://" blocks or package entries; an empty name leaves that stage out)
// into slot 0..254: 1 on success, 0 otherwise.
Int LoadShader(Num slot, const DynString& vertexFile, const DynString& fragmentFile);
// Slot 0..254 makes that program current; anything else the fixed-function
// pipeline.
void UseShader(Num slot);
// Sets a float uniform of the current shader program by name.
void SetShaderUniform(const DynString& name, Num value);

namespace vnt {

class Zezazaza3D;

void SetShaderUniformInt(const DynString& name, Int value);
void SetShaderAttribute(const DynString& name, Num value);
void FreeShader(Int slot);
// The text and a line feed to the debugger, only in debug mode.
void ReportShaderMessage(const DynString& text);
// "TextureID1" = 0 and "TextureID2" = 1 while a shader is current.
void SetTextureUnitUniforms(Zezazaza3D& scene);
// Back to the fixed-function pipeline (every presented frame).
void ShadersOff();

}  // namespace vnt
