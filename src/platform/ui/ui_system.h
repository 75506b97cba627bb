#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"
#include "platform/ui/rect_transform.h"

namespace sky {

class Canvas;
class GameObject;
class Graphic;
class Image;
class Selectable;
class Text;

// The UI components of one object.
struct UiParts {
    const RectTransform* rect = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    Selectable* selectable = nullptr;
    const Canvas* canvas = nullptr;
    const Graphic* graphic() const;
};

// One visible UI element as laid out this frame, for drawing and hit-testing.
struct UiElement {
    GameObject* object = nullptr;
    const Image* image = nullptr;  // at most one of image and text
    const Text* text = nullptr;
    Selectable* selectable = nullptr;
    ScreenRect rect;
    Color color;  // the graphic's colour times the selectable's tint
    bool raycast = false;
};

// Whether a finger can press an object now: its centre on the screen, clear of what the device
// covers (a notch, a home bar), and the object or one of its children on top there.
struct Reach {
    enum class Kind : std::uint8_t { Reachable, Hidden, OffScreen, UnderInset, Covered };
    Kind kind = Kind::Reachable;
    glm::vec2 centre{0.0f};
    const GameObject* cover = nullptr;  // what is on top, when covered
    explicit operator bool() const { return kind == Kind::Reachable; }
    // "is off screen", "is covered by Canvas/Panel" ...
    std::string why() const;
};

// A canvas and its elements: elements()[first, first + count), in drawing order (parents
// before children, siblings in order).
struct UiCanvasView {
    const Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Lays out every enabled canvas each frame, routes pointer input (mouse or touch) to the
// top-most element under it. Pointer input queued by the window (or a test) is handled at the
// start of the next frame, before key states advance. A renderer draws canvases() in order,
// each one's elements in order, then the device's toast above everything.
class UiSystem : public EngineSystem {
public:
    UiSystem();

    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(const glm::vec2& size) { screenSize_ = size; }

    // Screen pixels, top-left origin; `pointer` tells fingers apart (0 for the mouse), so
    // several touch buttons can be held at once.
    void pointerDown(int pointer, const glm::vec2& position);
    void pointerMove(int pointer, const glm::vec2& position);
    void pointerUp(int pointer, const glm::vec2& position);
    // Whether a finger (any pointer but the mouse) has pressed the screen yet.
    bool fingerSeen() const { return fingerSeen_; }

    void layout();
    const std::vector<UiCanvasView>& canvases() const { return views_; }
    const std::vector<UiElement>& elements() const { return elements_; }
    // The top-most element that stops the pointer at a point, from the last layout.
    const UiElement* hit(const glm::vec2& position) const;
    // Where an element is on screen now, shown or hidden; none outside any canvas.
    std::optional<ScreenRect> screenRectOf(const GameObject& object) const;
    // Whether a tap at the object's centre would reach it, from the last layout.
    Reach reach(const GameObject& object) const;
    // The part of the screen the device leaves uncovered, in screen pixels.
    ScreenRect safeRect() const;

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    void beginFrame() override;
    void endFrame() override;

private:
    // An element's rectangle in canvas units and the map from its own units to the canvas's.
    struct Frame {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 offset{0.0f}, scale{1.0f};
    };
    enum class PointerKind : std::uint8_t { Down, Move, Up };
    struct PointerInput {
        PointerKind kind;
        int pointer;
        glm::vec2 position;
    };
    struct Press {
        int pointer;
        ComponentRef<Selectable> target;
        ScreenRect rect;
    };

    static Frame place(const GameObject& object, const RectTransform* rect, const Frame& parent);
    Frame rootFrame(const Canvas& canvas) const;
    ScreenRect toScreen(const Frame& frame, float scaleFactor) const;
    void addElements(GameObject& object, const Frame& parent, float scaleFactor, const Color& tint);
    void addElement(GameObject& object, const UiParts& parts, const Frame& frame, float scaleFactor,
                    const Color& tint);
    ScreenRect bled(const ScreenRect& rect, const ScreenRect& safe) const;
    Selectable* handlerAt(const glm::vec2& position, ScreenRect* rect) const;
    void handle(const PointerInput& input);
    Press* pressOf(int pointer);

    glm::vec2 screenSize_{1280.0f, 720.0f};
    std::vector<Canvas*> canvasList_;
    std::uint64_t enableCounter_ = 0;
    std::vector<UiCanvasView> views_;
    std::vector<UiElement> elements_;
    std::vector<PointerInput> queued_;
    std::vector<PointerInput> handling_;
    std::vector<Press> presses_;
    std::optional<ScreenRect> bleedFrom_;
    bool fingerSeen_ = false;  // the safe area of the canvas being laid out
};

}  // namespace sky
