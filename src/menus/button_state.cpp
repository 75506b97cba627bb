/*
 * Sets the look and state of one level button when it starts, by comparing the stored count of
 * completed levels with the button's own number. onStart makes the choice, the mark methods set
 * the three flags, and the small setters apply caption, background, colour and chain to whichever
 * elements the scene provides.
 */
#include "menus/button_state.h"

#include <string>

#include "core/preference_keys.h"
#include "menus/bubble_fast.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

void ButtonState::describe(Fields& f) {
    f("noOfLevelsCompleted", noOfLevelsCompleted);
    f("lockedLevelBg", lockedLevelBg)("unlocKedLevelBg", unlocKedLevelBg);
    f("bottonmLockedNewUnlocedTXT", bottonmLockedNewUnlocedTXT);
    f("lockChainImage", lockChainImage);
    f("borderImage", borderImage)("unlockLockedNewLevel", unlockLockedNewLevel);
    f("shine", shine)("levelNumber", levelNumber);
    f("isLocked", isLocked)("isunlocked", isunlocked)("isNewLevel", isNewLevel);
    f("lockedLevelColor", lockedLevelColor)("unlockedLevelColor", unlockedLevelColor);
    f("levelNumberTxt", levelNumberTxt);
}

void ButtonState::onStart() {
    const int c = Engine::current().prefs().getInt(prefkeys::CareerModeLevelsCompleted);
    noOfLevelsCompleted = c;
    const int L = levelNumber;
    // Levels count from 1, so with c completed the next one is c + 1. This block matters by itself
    // for level 1 with nothing completed, which gets its caption, number colour and flags here
    // before the early return. With c at 1 or more, markNew then replaces the caption and
    // isNewLevel.
    if (c == L - 1) {
        isLocked = false;
        isunlocked = true;
        isNewLevel = false;
        setCaption("UNLOCKED");
        setNumberColor(unlockedLevelColor);
    }
    // With nothing completed yet the buttons past the first keep the look the scene gives them.
    if (c < 1) return;
    // With 3 completed, level 4 is new, levels from 5 up are locked, and levels 1 to 3 are
    // unlocked.
    if (c == L - 1) {
        markNew();
    } else if (L - 1 > c) {
        markLocked();
    } else {
        markUnlocked();
    }
}

// Differs from an unlocked level by its caption, pulse and shine. Pulse and shine are only
// switched on here; the other two looks leave them as the scene has them.
void ButtonState::markNew() {
    logDebug("Level Number " + std::to_string(levelNumber) + " Is New level");
    isNewLevel = true;
    isLocked = false;
    isunlocked = true;
    setLook("NEW", unlocKedLevelBg, true, unlockedLevelColor);
    if (BubbleFast* pulse = getComponent<BubbleFast>()) pulse->setEnabled(true);
    setChain(false);
    if (Image* image = shine.get()) image->gameObject().setActive(true);
}

void ButtonState::markLocked() {
    logDebug("Level Number " + std::to_string(levelNumber) + " Is Locked");
    isNewLevel = false;
    isLocked = true;
    isunlocked = false;
    setChain(true);
    setLook("LOCKED", lockedLevelBg, false, lockedLevelColor);
}

void ButtonState::markUnlocked() {
    isNewLevel = false;
    isLocked = false;
    isunlocked = true;
    logDebug("Level Number " + std::to_string(levelNumber) + " Is Unlocked");
    setChain(false);
    setLook("UNLOCKED", unlocKedLevelBg, true, unlockedLevelColor);
}

// The sprite and the button sit on this object itself, while caption and number are separate
// texts. Whichever is missing is skipped.
void ButtonState::setLook(const char* caption, const std::string& background, bool interactable,
                          const Color& numberColor) {
    setCaption(caption);
    if (Image* image = getComponent<Image>()) image->sprite = background;
    if (Button* button = getComponent<Button>()) button->interactable = interactable;
    setNumberColor(numberColor);
}

void ButtonState::setChain(bool shown) {
    if (Image* chain = lockChainImage.get()) chain->gameObject().setActive(shown);
}

void ButtonState::setCaption(const char* caption) {
    if (Text* text = bottonmLockedNewUnlocedTXT.get()) text->text = caption;
}

void ButtonState::setNumberColor(const Color& color) {
    if (Text* text = levelNumberTxt.get()) text->color = color;
}

}  // namespace sky
