/*
 * Binds the layout values to fields named like their members; no rectangle is computed here.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/fields.h"

namespace sky {

void RectTransform::describe(Fields& f) {
    f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot);
    f("anchoredPosition", anchoredPosition)("sizeDelta", sizeDelta)("bleed", bleed);
}

}  // namespace sky
