// Loading images into sprites, fonts and the background.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"
#include "gfx2d/pixel_image.h"

namespace vnt {

// Resolves a name (first package, to memory) and decodes it: BMP, then PNG,
// then JPEG. The colour key applies to BMP and three-channel PNG images; -1
// for none. False when the name does not open or no decoder accepts it.
bool LoadImageFile(const DynString& name, int64_t colorKey, PixelImage& image);
// The image as background set `set` (tiles of textures), not drawn.
void PutImageInBackground(int set, const PixelImage& image);
// Uploads an image into a slot and records its sizes.
void PutImageInSlot(int slot, const PixelImage& image, bool normalMap);
// Puts the built-in font image into font slot f and, at start-up, loads
// "smalfont.png" or "smalfont.bmp" over it when the program ships one.
void InstallDefaultFont();

}  // namespace vnt

void LoadSprite(const DynString& name, Int n);
void LoadBumpMap(const DynString& name, Int n);
void LoadSpriteFrames(const DynString& name, Int n, Int frameWidth, Int frameHeight);
void LoadFont(const DynString& name, Int f);
void SetFont(Int f);
void LoadBackground(const DynString& name);
