/*
 * Describes the fields graphics share; Image calls this before adding its own.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/fields.h"

namespace sky {

void Graphic::describe(Fields& f) {
    f("color", color)("raycastTarget", raycastTarget);
}

}  // namespace sky
