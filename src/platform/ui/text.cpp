#include "platform/ui/text.h"

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

constexpr const char* kNames[] = {"upperLeft",  "upperCenter",  "upperRight",
                                  "middleLeft", "middleCenter", "middleRight",
                                  "lowerLeft",  "lowerCenter",  "lowerRight"};

}  // namespace

void Text::describe(Fields& f) {
    Graphic::describe(f);
    f("text", text)("fontSize", fontSize)("alignment", alignmentName);
}

void Text::onCreate() {
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (alignmentName == kNames[i]) {
            alignment_ = TextAlign(i);
            return;
        }
    logError(gameObject().path() + ": Text: unknown alignment \"" + alignmentName +
             "\"; it is centred");
    setAlignment(TextAlign::MiddleCenter);
}

void Text::setAlignment(TextAlign alignment) {
    alignment_ = alignment;
    alignmentName = kNames[int(alignment)];
}

}  // namespace sky
