/*
 * Builds the placeholder advert as a tree of UI objects, counts down and reports the result to its
 * network once, on closing. open() makes the tree and hands the component its network and
 * duration, onUpdate() takes the time left down to 0, and close() turns that time into an outcome
 * and destroys the tree.
 */
#include "platform/ads/ad_placeholder.h"

#include <cmath>

#include "platform/ads/stand_in_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

RectTransform& place(GameObject& object, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// The label box is 1.6 times the font size high, so size 40 gives 64. It takes no taps, so a press
// on the Close label reaches the button under it.
Text& addText(GameObject& parent, std::string name, std::string text, float size,
              glm::vec2 position, Color color) {
    GameObject& object = parent.createChild(std::move(name));
    place(object, position, {1100.0f, size * 1.6f});
    auto& label = object.addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

}  // namespace

AdPlaceholder& AdPlaceholder::open(StandInAdNetwork& network, const std::string& caption,
                                   float seconds) {
    Engine& engine = Engine::current();
    GameObject& root = engine.createObject("AdPlaceholder");
    engine.keepAcrossScenes(root);
    root.addComponent<Canvas>().sortOrder = kSortOrder;

    // The backdrop takes every tap, so nothing of the game under the advert can be pressed.
    GameObject& backdrop = root.createChild("Backdrop");
    auto& full = backdrop.addComponent<RectTransform>();
    // Anchors in opposite corners with no extra size stretch the backdrop over its whole parent.
    full.anchorMin = {0.0f, 0.0f};
    full.anchorMax = {1.0f, 1.0f};
    full.sizeDelta = {0.0f, 0.0f};
    backdrop.addComponent<Image>().color = Color{0.08f, 0.09f, 0.14f, 1.0f};

    GameObject& frame = backdrop.createChild("Frame");
    place(frame, {0.0f, 10.0f}, {900.0f, 420.0f});
    frame.addComponent<Image>().color = Color{0.16f, 0.2f, 0.34f, 1.0f};

    addText(backdrop, "Title", "Advertisement", 84.0f, {0.0f, 140.0f}, Color{1, 1, 1, 1});
    addText(backdrop, "Caption", caption, 34.0f, {0.0f, 50.0f}, Color{0.6f, 0.85f, 1.0f, 1.0f});

    auto& self = root.addComponent<AdPlaceholder>();
    self.network_ = &network;
    self.remaining_ = seconds;
    self.countdown_ =
        &addText(backdrop, "Countdown", "", 40.0f, {0.0f, -50.0f}, Color{1.0f, 0.75f, 0.2f, 1.0f});
    // Fills the empty label at once instead of on the first update; countdown_ has to be set by
    // now.
    self.showCountdown();

    GameObject& close = backdrop.createChild("Close");
    auto& corner = close.addComponent<RectTransform>();
    corner.anchorMin = corner.anchorMax = corner.pivot = {1.0f, 1.0f};
    corner.anchoredPosition = {-30.0f, -30.0f};
    corner.sizeDelta = {200.0f, 80.0f};
    close.addComponent<Image>().color = Color{0.85f, 0.2f, 0.25f, 1.0f};
    close.addComponent<Button>().addListener([&self] { self.close(); });
    addText(close, "Label", "Close", 34.0f, {0.0f, 0.0f}, Color{1, 1, 1, 1})
        .getComponent<RectTransform>()
        ->sizeDelta = {200.0f, 80.0f};
    return self;
}

void AdPlaceholder::onUpdate() {
    if (remaining_ <= 0.0f) return;
    // Held at 0, which close() reads as watched to the end.
    remaining_ = std::max(0.0f, remaining_ - Engine::current().time().unscaledDeltaTime());
    showCountdown();
}

void AdPlaceholder::showCountdown() {
    // The text changes once a second, not every frame.
    const int seconds = int(std::ceil(remaining_));
    // shownSeconds_ starts at -1, so the first call writes the text. Rounding up shows 5 for 4.2 s
    // left, and the closing line appears only at 0.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdown_->text =
        seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "You can close it now";
}

void AdPlaceholder::close() {
    // network_ is emptied before finish(), which can call close() again: that inner call finds no
    // network and reports nothing. With 3.2 s left the outcome is Skipped, at 0 it is Finished.
    if (StandInAdNetwork* network = std::exchange(network_, nullptr)) {
        network->finish(remaining_ <= 0.0f ? AdOutcome::Finished : AdOutcome::Skipped);
    }
    Engine::current().destroy(gameObject());
}

}  // namespace sky
