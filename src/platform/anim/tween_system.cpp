/*
 * Runs tweens kept in a pool of reused slots and steps them once per afterRoutines call. The
 * public starters go through start, which takes a slot and returns a builder; the builder writes
 * its settings into that slot while the id still matches. A step uses up the delay, reads the
 * start value, applies the eased value and, at the end, frees the slot before calling back. Since
 * slots are reused, the id is what tells a tween from a later one in the same place.
 */
#include "platform/anim/tween_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sky {

namespace {
// Frame times summed in floats fall a little short: sixty frames of 1/60 s end a 1 s tween.
constexpr float kSlack = 1e-5f;
}  // namespace

// Like the other settings, this does nothing once the tween has ended or been cancelled, because
// slot() then returns null.
TweenBuilder& TweenBuilder::ease(Ease curve) {
    if (auto* t = system_->slot(slot_, id_)) t->curve = curve;
    return *this;
}

TweenBuilder& TweenBuilder::delay(float seconds) {
    if (auto* t = system_->slot(slot_, id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenBuilder& TweenBuilder::onComplete(std::function<void()> fn) {
    if (auto* t = system_->slot(slot_, id_)) t->onComplete = std::move(fn);
    return *this;
}

TweenBuilder& TweenBuilder::ignoreTimeScale(bool ignore) {
    if (auto* t = system_->slot(slot_, id_)) t->ignoreTimeScale = ignore;
    return *this;
}

TweenSystem::TweenSystem(const Time& time) : time_(time) {}

TweenBuilder TweenSystem::scale(GameObject& object, const glm::vec3& to, float duration) {
    return start(Kind::Scale, &object, nullptr, to, duration);
}

TweenBuilder TweenSystem::moveLocal(GameObject& object, const glm::vec3& to, float duration) {
    return start(Kind::LocalPosition, &object, nullptr, to, duration);
}

TweenBuilder TweenSystem::moveAnchored(RectTransform& rect, const glm::vec2& to, float duration) {
    return start(Kind::AnchoredPosition, &rect.gameObject(), &rect, glm::vec3(to, 0.0f), duration);
}

TweenBuilder TweenSystem::fill(Image& image, float to, float duration) {
    return start(Kind::Fill, &image.gameObject(), &image, glm::vec3(to, 0.0f, 0.0f), duration);
}

TweenBuilder TweenSystem::punchScale(GameObject& object, const glm::vec3& amount, float duration) {
    return start(Kind::Punch, &object, nullptr, amount, duration);
}

// The seconds are the tween's duration, so a delay set on the builder comes on top: 2 seconds with
// a delay of 1 calls back after 3.
TweenBuilder TweenSystem::delayedCall(float seconds, std::function<void()> fn) {
    TweenBuilder b = start(Kind::Call, nullptr, nullptr, glm::vec3(0.0f), seconds);
    b.onComplete(std::move(fn));
    return b;
}

TweenBuilder TweenSystem::start(Kind kind, GameObject* object, Component* component,
                                const glm::vec3& to, float duration) {
    std::size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slots_.size();
        slots_.emplace_back();
        // Room for every slot index is reserved here, so release can push to free_ without
        // allocating.
        free_.reserve(slots_.capacity());
    }
    Tween& t = slots_[index];
    // A reused slot still holds its last tween's settings and progress, so it is reset in full.
    t = Tween{};
    t.id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    t.kind = kind;
    // Marks the pass it was started in. A tween started by a callback carries the number of the
    // running pass and is skipped there; one started between updates carries the previous number
    // and is stepped in the next.
    t.pass = pass_;
    t.object = object;
    if (component) t.component.setHandle(component->handle());
    t.to = to;
    t.duration = duration;
    // Nothing to animate: the target is in place now and the callback follows next update.
    if (duration <= 0 && kind != Kind::Call) {
        t.from = current(t);
        t.started = true;
        // The builder has not set a curve yet, which makes no difference: the curves all give 1 at
        // progress 1. A punch gives 0 there, so the scale stays as it was.
        apply(t, 1.0f);
    }
    return TweenBuilder(*this, index, t.id);
}

// The pointer holds only until slots_ grows, so use it at once and do not keep it.
TweenSystem::Tween* TweenSystem::slot(std::size_t index, TweenId id) {
    return index < slots_.size() && slots_[index].id == id ? &slots_[index] : nullptr;
}

void TweenSystem::cancel(TweenId id) {
    // Free slots have id 0; without this test they would be released again and listed twice in
    // free_, and two tweens could then share one slot.
    if (id == 0) return;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].id == id) release(i);
}

bool TweenSystem::isRunning(TweenId id) const {
    return id != 0 &&
           std::any_of(slots_.begin(), slots_.end(), [id](const Tween& t) { return t.id == id; });
}

// Call once per live tween. Clearing the callback also lets go of whatever it captured.
void TweenSystem::release(std::size_t index) {
    slots_[index].id = 0;
    slots_[index].onComplete = nullptr;
    free_.push_back(index);
}

// Must hold before current or apply, which use the target without a null test. Anchored position
// and fill work on a component, so that is what is tested for them.
bool TweenSystem::targetAlive(const Tween& t) const {
    switch (t.kind) {
        case Kind::Call:
            return true;
        case Kind::AnchoredPosition:
        case Kind::Fill:
            return t.component.getComponent() != nullptr;
        default:
            return t.object.get() != nullptr;
    }
}

glm::vec3 TweenSystem::current(const Tween& t) const {
    switch (t.kind) {
        case Kind::Scale:
        case Kind::Punch:
            return t.object->transform().localScale();
        case Kind::LocalPosition:
            return t.object->transform().localPosition();
        case Kind::AnchoredPosition:
            return glm::vec3(
                static_cast<RectTransform*>(t.component.getComponent())->anchoredPosition, 0);
        case Kind::Fill:
            return glm::vec3(static_cast<Image*>(t.component.getComponent())->fillAmount, 0, 0);
        case Kind::Call:
            break;
    }
    return glm::vec3(0.0f);
}

// For a punch, `to` is an amount added to the start: from 1 with 0.2 at progress 0.075 gives about
// 1.12. For the others it is the end value: from 2 to 6, linear, at 0.25 gives 3.
void TweenSystem::apply(const Tween& t, float progress) {
    const glm::vec3 value = t.kind == Kind::Punch
                                ? t.from + t.to * punch(progress)
                                : t.from + (t.to - t.from) * sky::ease(t.curve, progress);
    switch (t.kind) {
        case Kind::Scale:
        case Kind::Punch:
            t.object->transform().setLocalScale(value);
            break;
        case Kind::LocalPosition:
            t.object->transform().setLocalPosition(value);
            break;
        case Kind::AnchoredPosition:
            static_cast<RectTransform*>(t.component.getComponent())->anchoredPosition = value;
            break;
        case Kind::Fill:
            static_cast<Image*>(t.component.getComponent())->fillAmount = value.x;
            break;
        case Kind::Call:
            break;
    }
}

void TweenSystem::afterRoutines() {
    ++pass_;
    const float scaled = time_.deltaTime();
    const float unscaled = time_.unscaledDeltaTime();
    // By index: a completion may start tweens (they wait for the next update) or cancel others.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Not to be used after step, whose callback may start tweens, grow slots_ and so move them
        // in memory.
        const Tween& t = slots_[i];
        if (t.id == 0 || t.pass == pass_) continue;
        if (!targetAlive(t)) {
            release(i);
            continue;
        }
        step(i, t.ignoreTimeScale ? unscaled : scaled);
    }
}

void TweenSystem::step(std::size_t index, float dt) {
    Tween& t = slots_[index];
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > kSlack) return;
        // A delay of 0.1 in a frame of 0.25 leaves 0.15 for the tween itself, so chained timings
        // do not slip by a frame's remainder.
        dt = std::max(0.0f, -t.delay);  // the part of the frame after the delay ended
        t.delay = 0;
    }
    if (!t.started) {
        // Read only now, so a delayed tween sets out from wherever the target is when the delay
        // ends.
        t.from = current(t);
        t.started = true;
    }
    t.elapsed += dt;
    // The duration test comes first, so that a duration of zero counts as done and is not divided
    // by below.
    const bool done = t.duration <= 0 || t.elapsed >= t.duration - kSlack;
    apply(t, done ? 1.0f : t.elapsed / t.duration);
    if (!done) return;
    // The callback is moved out and the slot freed before the call, because the callback may start
    // a tween that takes this slot or moves the pool. Neither t nor the slot may be touched after
    // it.
    std::function<void()> fn = std::move(t.onComplete);
    release(index);
    if (fn) fn();
}

}  // namespace sky
