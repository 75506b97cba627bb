/*
 * Reads and writes a text element's fields and keeps its alignment in two forms: the name held in
 * the fields and the enum that alignment() returns. onCreate turns the name into the enum, so
 * assigning the name after that leaves the enum as it was; setAlignment writes both.
 */
#include "platform/ui/text.h"

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/field_io.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

// In the order of TextAlign, because an index here is cast straight to the enum and back:
// "middleCenter" is at 4, as is MiddleCenter.
constexpr const char* kNames[] = {"upperLeft",  "upperCenter",  "upperRight",
                                  "middleLeft", "middleCenter", "middleRight",
                                  "lowerLeft",  "lowerCenter",  "lowerRight"};

int alignmentOf(const std::string& name) {
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (name == kNames[i]) return i;
    return -1;
}

}  // namespace

void Text::describe(Fields& f) {
    Graphic::describe(f);
    f("text", text)("fontSize", fontSize, range(1, 512))("alignment", alignmentName);
    // Only a reader can refuse the name, so other kinds of Fields skip the check.
    if (auto* reader = dynamic_cast<FieldReader*>(&f); reader && alignmentOf(alignmentName) < 0)
        reader->fail("alignment",
                     "expected one of upperLeft … lowerRight, such as \"middleCenter\"");
}

// A file's alignment was checked when it loaded; one set from code is checked here.
void Text::onCreate() {
    if (const int i = alignmentOf(alignmentName); i >= 0) {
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
