#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/time/routine.h"
#include "platform/ui/text.h"

namespace sky {

// Types the text of the text element on its own object letter by letter, each time the
// component is enabled: the first letter at once, then one every `letterPause` seconds of game
// time. Hidden half-way and shown again, it types what had appeared by then.
class TextTyper : public Component {
public:
    float letterPause = 0.2f;

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    Routine TypeText();

private:
    std::string message;
    ComponentRef<Text> textComp;
    int TotalChar = 0;  // letters, not bytes: a letter of several UTF-8 bytes is typed whole
    int i = 0;
    RoutineId typing_ = 0;
};

}  // namespace sky
