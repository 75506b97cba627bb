/*
 * Flattens the enabled canvases into a list of screen rectangles and routes queued pointer input
 * to the selectables under it. layout() sorts the canvases and walks each one's active children
 * depth first, so elements_ is in drawing order and hit() finds the top-most element by reading it
 * backwards. Pointer calls only queue; beginFrame() lays out before handling each event, because
 * hit() and handlerAt() read the last layout. Frames are in canvas units with y up, and toScreen()
 * turns them into pixels with y down. A press keeps its target from down to up, wherever the
 * pointer goes.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"

namespace sky {

namespace {

// The engine's own widget types are told apart by their exact type (a pointer compare); only
// other types, such as the game's subclasses, need the slower casts.
void classifyExact(Component* c, const std::type_info& type, UiParts& p, bool& known) {
    known = true;
    // An exact type match makes the static_cast valid; a subclass fails every test here and is
    // left to classifyDerived().
    if (type == typeid(RectTransform))
        p.rect = static_cast<RectTransform*>(c);
    else if (type == typeid(Image))
        p.image = static_cast<Image*>(c);
    else if (type == typeid(Text))
        p.text = static_cast<Text*>(c);
    else if (type == typeid(Button) || type == typeid(Slider) || type == typeid(TouchButton))
        p.selectable = static_cast<Selectable*>(c);
    else if (type == typeid(Canvas))
        p.canvas = static_cast<Canvas*>(c);
    else
        known = false;
}

void classifyDerived(Component* c, UiParts& p) {
    // The first cast that succeeds decides, so a component fills one slot at most.
    if (auto* r = dynamic_cast<const RectTransform*>(c))
        p.rect = r;
    else if (auto* i = dynamic_cast<const Image*>(c))
        p.image = i;
    else if (auto* t = dynamic_cast<const Text*>(c))
        p.text = t;
    else if (auto* s = dynamic_cast<Selectable*>(c))
        p.selectable = s;
    else if (auto* k = dynamic_cast<const Canvas*>(c))
        p.canvas = k;
}

UiParts partsOf(const GameObject& object) {
    UiParts p;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        bool known;
        // typeid(*c) gives the object's run-time type, not Component. If an object has two
        // components of one kind, the later one wins.
        classifyExact(c, typeid(*c), p, known);
        if (!known) classifyDerived(c, p);
    }
    return p;
}

Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An object counts as within itself.
bool isWithin(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

constexpr std::size_t kPointerQueue = 32;
// Also a hard limit: handle() ignores a new press while this many are held. kPointerQueue is only
// a starting capacity, and the queues may grow past it.
constexpr std::size_t kPointers = 10;

}  // namespace

const Graphic* UiParts::graphic() const {
    // The image wins when an object has both. The cast gives the two branches a common type.
    return image ? static_cast<const Graphic*>(image) : text;
}

UiSystem::UiSystem() {
    queued_.reserve(kPointerQueue);
    handling_.reserve(kPointerQueue);
    presses_.reserve(kPointers);
}

void UiSystem::addCanvas(Canvas& canvas) {
    // The counter only grows, so a canvas that is added again gets the highest order and is drawn
    // last among those of equal sortOrder.
    canvas.enableOrder = ++enableCounter_;
    canvasList_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvasList_, &canvas);
}

void UiSystem::pointerDown(int pointer, const glm::vec2& position) {
    fingerSeen_ = fingerSeen_ || pointer != 0;
    queued_.push_back({PointerKind::Down, pointer, position});
}

void UiSystem::pointerMove(int pointer, const glm::vec2& position) {
    queued_.push_back({PointerKind::Move, pointer, position});
}

void UiSystem::pointerUp(int pointer, const glm::vec2& position) {
    queued_.push_back({PointerKind::Up, pointer, position});
}

// The whole screen, or what the device leaves uncovered of it; never less than nothing.
UiSystem::Frame UiSystem::rootFrame(const Canvas& canvas) const {
    // Pixels divided by the scale factor give canvas units: a 1280x720 screen at scale 2 is a root
    // frame of 640x360, and a bottom inset of 40 pixels puts min.y at 20.
    const float scale = canvas.scaleFactor(screenSize_);
    Frame f;
    f.max = screenSize_ / scale;
    if (!canvas.safeArea) return f;
    const SafeAreaInsets& inset = Engine::current().device().safeAreaInsets();
    f.min = glm::vec2(inset.left, inset.bottom) / scale;
    f.max = glm::max(f.min, (screenSize_ - glm::vec2(inset.right, inset.top)) / scale);
    return f;
}

// An object without a RectTransform fills its parent's rectangle.
UiSystem::Frame UiSystem::place(const GameObject& object, const RectTransform* rt,
                                const Frame& parent) {
    // The anchors pick a box inside the parent, and sizeDelta is added to that box's size. On one
    // axis, with parent 0 to 100, both anchors and the pivot 0.5, sizeDelta 20 and
    // anchoredPosition 10: a0 and a1 are 50, the size is 20, pivotAt is 60, and the frame runs
    // from 50 to 70.
    const glm::vec2 span = parent.max - parent.min;
    const glm::vec2 a0 = rt ? parent.min + span * rt->anchorMin : parent.min;
    const glm::vec2 a1 = rt ? parent.min + span * rt->anchorMax : parent.max;
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 size = (a1 - a0) + (rt ? rt->sizeDelta : glm::vec2(0.0f));
    const glm::vec2 pivotAt =
        a0 + (a1 - a0) * pivot + (rt ? rt->anchoredPosition : glm::vec2(0.0f));
    Frame f;
    f.min = pivotAt - size * pivot;
    f.max = f.min + size;
    // Scaling about the pivot, then the parent's own map to the canvas.
    const glm::vec2 s(object.transform().localScale());
    // This offset keeps the pivot where it is. With pivotAt 60, s 0.5 and an unscaled parent, the
    // offset is 30: the pivot maps to 30 + 0.5 * 60 = 60, and edges 50 and 70 map to 55 and 65.
    // min and max stay unscaled, so children are placed in the object's own units.
    f.offset = parent.offset + parent.scale * (pivotAt * (1.0f - s));
    f.scale = parent.scale * s;
    return f;
}

ScreenRect UiSystem::toScreen(const Frame& frame, float scaleFactor) const {
    const glm::vec2 a = (frame.offset + frame.scale * frame.min) * scaleFactor;
    const glm::vec2 b = (frame.offset + frame.scale * frame.max) * scaleFactor;
    // A negative scale swaps the corners, so they are sorted before the width and height are
    // taken. The top edge then comes from the higher y: on a 720 pixel high screen, y 100 to 200
    // becomes top 520, height 100.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, screenSize_.y - hi.y, hi.x - lo.x, hi.y - lo.y};
}

void UiSystem::layout() {
    // enableOrder breaks ties, so canvases of equal sortOrder don't change places from one layout
    // to the next.
    std::sort(canvasList_.begin(), canvasList_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableOrder < b->enableOrder;
    });
    // Pointers returned by hit() point into elements_ and must not be kept across a layout.
    views_.clear();
    elements_.clear();
    for (Canvas* canvas : canvasList_) {
        UiCanvasView view;
        view.canvas = canvas;
        view.scaleFactor = canvas->scaleFactor(screenSize_);
        view.first = elements_.size();
        const Frame root = rootFrame(*canvas);
        // Set before any element of this canvas is added, since addElement() reads it; without a
        // safe area nothing bleeds.
        bleedFrom_ =
            canvas->safeArea ? std::optional(toScreen(root, view.scaleFactor)) : std::nullopt;
        // The canvas's own object takes the root frame directly, without place(), and comes first,
        // so it lies beneath all its children.
        addElement(canvas->gameObject(), partsOf(canvas->gameObject()), root, view.scaleFactor,
                   Color::white());
        addElements(canvas->gameObject(), root, view.scaleFactor, Color::white());
        view.count = elements_.size() - view.first;
        views_.push_back(view);
    }
}

// `tint`: what a disabled button around the object makes of its colour.
void UiSystem::addElements(GameObject& object, const Frame& parent, float scaleFactor,
                           const Color& tint) {
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        // Skips the whole subtree, so hidden elements are neither drawn nor hit.
        if (!child.activeInHierarchy()) continue;
        const UiParts parts = partsOf(child);
        if (parts.canvas) continue;  // a canvas inside a canvas is a root of its own
        const Frame frame = place(child, parts.rect, parent);
        addElement(child, parts, frame, scaleFactor, tint);
        // Tints multiply on the way down, so nested selectables add up; a disabled selectable
        // passes on the tint it was given.
        const bool takesPointer = parts.selectable && parts.selectable->enabled();
        addElements(child, frame, scaleFactor,
                    takesPointer ? tint * parts.selectable->childTint() : tint);
    }
}

void UiSystem::addElement(GameObject& object, const UiParts& parts, const Frame& frame,
                          float scaleFactor, const Color& tint) {
    // A disabled graphic or selectable is treated as absent, but the object still gets an element
    // with its rectangle.
    const Graphic* graphic =
        parts.graphic() && parts.graphic()->enabled() ? parts.graphic() : nullptr;
    Selectable* selectable =
        parts.selectable && parts.selectable->enabled() ? parts.selectable : nullptr;
    UiElement e;
    e.object = &object;
    e.image = graphic ? parts.image : nullptr;
    e.text = graphic ? parts.text : nullptr;
    e.selectable = selectable;
    e.rect = toScreen(frame, scaleFactor);
    if (parts.rect && parts.rect->bleed && bleedFrom_) e.rect = bled(e.rect, *bleedFrom_);
    e.color = (graphic ? graphic->color : Color::white()) * tint;
    if (selectable) e.color = e.color * selectable->tint();
    // An enabled selectable stops the pointer even with no graphic, or with one whose
    // raycastTarget is off.
    e.raycast = (graphic && graphic->raycastTarget) || selectable;
    elements_.push_back(e);
}

// Each edge that meets the safe area's edge moves out to the screen's.
ScreenRect UiSystem::bled(const ScreenRect& rect, const ScreenRect& safe) const {
    constexpr float kMeets = 0.5f;
    // Works on edges rather than on position and size, so moving one leaves the opposite one in
    // place. With the safe area starting at x 44, a rectangle from 44.3 to 144.3 becomes 0 to
    // 144.3. The half pixel tolerance absorbs rounding in the layout.
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (std::abs(x0 - safe.x) < kMeets) x0 = 0;
    if (std::abs(y0 - safe.y) < kMeets) y0 = 0;
    if (std::abs(x1 - (safe.x + safe.width)) < kMeets) x1 = screenSize_.x;
    if (std::abs(y1 - (safe.y + safe.height)) < kMeets) y1 = screenSize_.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

const UiElement* UiSystem::hit(const glm::vec2& position) const {
    // Last canvas first, and last element first within it. The decrement inside the condition lets
    // the unsigned index stop at view->first and copes with an empty view.
    for (auto view = views_.rbegin(); view != views_.rend(); ++view)
        for (std::size_t i = view->first + view->count; i-- > view->first;)
            if (elements_[i].raycast && elements_[i].rect.contains(position)) return &elements_[i];
    return nullptr;
}

std::optional<ScreenRect> UiSystem::screenRectOf(const GameObject& object) const {
    // Climbs to the nearest canvas, then places the chain from there down, because each frame
    // depends on its parent's. This works from the current transforms, not from elements_, so it
    // also serves objects the last layout skipped.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o && !canvas; o = o->parent()) {
        canvas = o->getComponent<Canvas>();
        if (!canvas) chain.push_back(o);
    }
    if (!canvas) return std::nullopt;
    Frame frame = rootFrame(*canvas);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = place(**it, partsOf(**it).rect, frame);
    return toScreen(frame, canvas->scaleFactor(screenSize_));
}

std::string Reach::why() const {
    switch (kind) {
        case Kind::Reachable:
            return "is reachable";
        case Kind::Hidden:
            return "is not shown";
        case Kind::OffScreen:
            return "is off screen";
        case Kind::UnderInset:
            return "lies under the notch or the home bar";
        case Kind::Covered:
            return cover ? "is covered by " + cover->path() : "takes no tap at its centre";
    }
    return "";
}

ScreenRect UiSystem::safeRect() const {
    const SafeAreaInsets& inset = Engine::current().device().safeAreaInsets();
    return {inset.left, inset.top, std::max(0.0f, screenSize_.x - inset.left - inset.right),
            std::max(0.0f, screenSize_.y - inset.top - inset.bottom)};
}

Reach UiSystem::reach(const GameObject& object) const {
    Reach r;
    // screenRectOf() answers for inactive objects too, so activity is checked here. The tests then
    // run from the broadest cause to the narrowest, and the first that fails gives the kind.
    std::optional<ScreenRect> rect =
        object.activeInHierarchy() ? screenRectOf(object) : std::nullopt;
    if (!rect) {
        r.kind = Reach::Kind::Hidden;
        return r;
    }
    r.centre = rect->centre();
    if (!ScreenRect{0, 0, screenSize_.x, screenSize_.y}.contains(r.centre)) {
        r.kind = Reach::Kind::OffScreen;
    } else if (!safeRect().contains(r.centre)) {
        r.kind = Reach::Kind::UnderInset;
    } else if (const UiElement* top = hit(r.centre); !top || !isWithin(*top->object, object)) {
        r.kind = Reach::Kind::Covered;
        // Null when nothing at the centre takes the pointer; why() words that case differently.
        r.cover = top ? top->object : nullptr;
    }
    return r;
}

// The element under the pointer, or the nearest of its parents that takes the pointer; a
// non-interactable one takes it too, and nothing happens.
Selectable* UiSystem::handlerAt(const glm::vec2& position, ScreenRect* rect) const {
    const UiElement* e = hit(position);
    if (!e) return nullptr;
    for (GameObject* o = e->object; o; o = o->parent()) {
        if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) {
            // The caller wants the rectangle of the selectable that was found, which may be a
            // parent of the element hit.
            if (rect) *rect = o == e->object ? e->rect : screenRectOf(*o).value_or(e->rect);
            // A selectable that isn't interactable ends the search, so the tap doesn't fall
            // through to a parent.
            return s->interactable ? s : nullptr;
        }
        // Checked after the selectable, so one on the canvas object itself can still take the
        // pointer.
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

UiSystem::Press* UiSystem::pressOf(int pointer) {
    // The result points into presses_ and is stale once a press is erased.
    for (Press& p : presses_)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

void UiSystem::handle(const PointerInput& input) {
    Press* press = pressOf(input.pointer);
    if (input.kind == PointerKind::Down) {
        if (press) return;  // already down
        ScreenRect rect;
        Selectable* target = handlerAt(input.position, &rect);
        // With no press recorded, later moves and the release of this pointer are ignored.
        if (!target || presses_.size() == kPointers) return;
        presses_.push_back({input.pointer, target, rect});
        target->pointerDown({input.pointer, input.position, rect});
        return;
    }
    if (!press) return;
    // The reference may come back null during a long press; the press is still erased on release.
    Selectable* target = press->target.get();
    const PointerEvent event{input.pointer, input.position, press->rect};
    if (input.kind == PointerKind::Move) {
        if (target) target->pointerDrag(event);
        return;
    }
    // The release counts as over only if the same selectable would take the pointer at this spot
    // now.
    const bool over = target && handlerAt(input.position, nullptr) == target;
    // Erased before pointerUp(), so its handler runs with the pointer already free.
    std::erase_if(presses_, [&](const Press& p) { return p.pointer == input.pointer; });
    if (target) target->pointerUp(event, over);
}

void UiSystem::beginFrame() {
    // Handlers may queue more input (a test, say); that waits for the next frame.
    handling_.swap(queued_);
    // Laid out before each input: a handler may have shown or hidden elements.
    for (const PointerInput& input : handling_) {
        layout();
        handle(input);
    }
    // Left uncleared, these events would return to the queue at the next swap and be handled
    // twice.
    handling_.clear();
}

void UiSystem::endFrame() {
    // Picks up what changed since beginFrame(), which lays out only when input was queued.
    layout();
}

}  // namespace sky
