#pragma once

#include <span>

#include "platform/render/window.h"

namespace sky {

// The GLs a window asks for, in order, when it prefers ES or not.
std::span<const GlFlavour> glFlavoursToTry(bool preferEs);

}  // namespace sky
