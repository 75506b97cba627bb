#include "platform/render/gl_flavours.h"

namespace sky {

// A browser has WebGL 2 only, which is GLES 3.0 whatever profile is asked for.
std::span<const GlFlavour> glFlavoursToTry(bool) {
    static constexpr GlFlavour es[] = {GlFlavour::Es30};
    return es;
}

}  // namespace sky
