/*
 * Picks one of two fixed orders of GLs; the arrays are static, so the returned span stays valid.
 */
#include "platform/render/gl_flavours.h"

namespace sky {

std::span<const GlFlavour> glFlavoursToTry(bool preferEs) {
    static constexpr GlFlavour desktopFirst[] = {GlFlavour::Core33, GlFlavour::Es30};
    static constexpr GlFlavour esFirst[] = {GlFlavour::Es30, GlFlavour::Core33};
    return preferEs ? esFirst : desktopFirst;
}

}  // namespace sky
