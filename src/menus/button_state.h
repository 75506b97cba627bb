#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

class Image;
class Text;

// One career level button of "Level Selection": when the screen opens it looks locked,
// unlocked or new from the number of levels completed, and remembers which (the screen lets
// only unlocked and new levels be pressed once a pick has been typed out).
class ButtonState : public Component {
public:
    int noOfLevelsCompleted = 0;
    std::string lockedLevelBg;
    std::string unlocKedLevelBg;
    ComponentRef<Text> bottonmLockedNewUnlocedTXT;
    ComponentRef<Image> lockChainImage;
    ComponentRef<Image> borderImage, unlockLockedNewLevel;
    ComponentRef<Image> shine;
    int levelNumber = 0;
    bool isLocked = false, isunlocked = false, isNewLevel = false;
    Color lockedLevelColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color unlockedLevelColor = Color::white();
    ComponentRef<Text> levelNumberTxt;

    void describe(Fields& f) override;
    void onStart() override;

private:
    void markNew();
    void markLocked();
    void markUnlocked();
    void setLook(const char* caption, const std::string& background, bool interactable,
                 const Color& numberColor);
    void setChain(bool shown);
    void setCaption(const char* caption);
    void setNumberColor(const Color& color);
};

}  // namespace sky
