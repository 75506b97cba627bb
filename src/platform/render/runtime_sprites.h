#pragma once

#include <string>
#include <string_view>

#include "platform/render/bitmap.h"

namespace sky {

// Sprites made while the game runs (downloaded icons, say), drawn by name like the shipped
// ones. Setting a name again replaces its picture; the version tells a drawer to upload anew.
// Main thread only.
void setRuntimeSprite(const std::string& name, Bitmap image);
// The picture under the name, or nullptr; `version` changes whenever it is replaced.
const Bitmap* runtimeSprite(std::string_view name, unsigned& version);

}  // namespace sky
