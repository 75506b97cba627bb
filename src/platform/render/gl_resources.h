#pragma once

#include <cstdint>
#include <string>

namespace sky {

enum class GlFlavour;
class ProgramCache;
struct ShaderSource;

// Scenery repeats its pattern; a sprite is stretched once over its rectangle; a distance field
// (the font atlas) has one channel and is read exactly, without mipmaps.
enum class TextureKind { Tiled, Sprite, Distance };

// A GL texture from pixels, top row first: RGBA, or one byte a pixel for a distance field.
// Needs a current context.
unsigned makeTexture(int width, int height, const std::uint8_t* pixels, TextureKind kind);

// Compiles and links a program for the context's GL, with `defines` (lines of #define) choosing
// among the variants a source offers; the first problem goes to `error` (the program is
// returned all the same, for the caller to delete). With a cache, a program stored there is
// taken as it is, and one compiled is stored.
unsigned buildProgram(GlFlavour flavour, const ShaderSource& source, std::string& error,
                      const char* defines = "", ProgramCache* cache = nullptr);

// What names the current context's GL for stored programs: vendor, renderer and versions.
std::string glIdentity();
// Whether the current context can hand back linked programs and take them again.
bool glStoresPrograms();

}  // namespace sky
