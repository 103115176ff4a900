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

// Loads a BMP, PNG or JPEG image (a file, a package member or a "mem://"
// name) into sprite n; error code 3 and an empty slot when it cannot.
void LoadSprite(const DynString& name, Int n);
// Loads an image into sprite n as a normal map for bump mapping, its blue
// channel read as the height.
void LoadBumpMap(const DynString& name, Int n);
// Loads an image into sprite n and cuts it into animation frames of
// frameWidth x frameHeight.
void LoadSpriteFrames(const DynString& name, Int n, Int frameWidth, Int frameHeight);
// Loads a font image (16 columns of glyph cells) as font f and makes it the
// current font; an empty name empties the font's slot.
void LoadFont(const DynString& name, Int f);
// Makes font f (0 to 31) the one text is printed with.
void SetFont(Int f);
// Loads an image of any size as the background drawn behind every frame.
void LoadBackground(const DynString& name);
