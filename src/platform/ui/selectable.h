#pragma once

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace sky {

// Where a pointer is, and the rectangle of the element it pressed.
struct PointerEvent {
    int pointer = 0;
    glm::vec2 position{0.0f};
    ScreenRect rect;
};

// A UI element that takes the pointer: buttons, sliders, touch buttons. Its colour tint shows
// whether it is pressed or disabled; the element's graphic is drawn in graphic colour × tint.
// While it is not interactable, everything drawn inside it (its label, its edge) is drawn in
// its colour × `disabledChildColor`, so that a disabled button reads as one as a whole.
class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color disabledChildColor = Color::white();

    bool isPressed() const { return presses_ > 0; }
    Color tint() const;
    Color childTint() const { return interactable ? Color::white() : disabledChildColor; }

    void describe(Fields& f) override;
    void onDisable() override;

    // The UI system's pointer path: a press that began on this element, its moves, its end
    // (`over`: whether it ended on this element).
    void pointerDown(const PointerEvent& e);
    void pointerDrag(const PointerEvent& e) { dragged(e); }
    void pointerUp(const PointerEvent& e, bool over);

protected:
    virtual void pressed(const PointerEvent&) {}
    virtual void dragged(const PointerEvent&) {}
    virtual void released(const PointerEvent&, bool /*over*/) {}
    // Every press ended at once (the element was hidden or disabled).
    virtual void cancelled() {}

private:
    int presses_ = 0;
};

}  // namespace sky
