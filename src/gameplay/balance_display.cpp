/*
 * Polls the stored balance each frame and animates from the number on screen to the stored one. A
 * change sets the two ends and zeroes a timer; the timer drives the count, then the fade of the
 * gain text, and once both are over a frame does no more than the poll.
 */
#include "gameplay/balance_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/xp_balance.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

int storedBalance() {
    return readBalance(Engine::current().prefs());
}

}  // namespace

void showBalanceOn(const ObjectRef& display) {
    GameObject* o = display.get();
    if (!o || o->getComponent<BalanceDisplay>()) return;
    if (Text* text = o->getComponentInChildren<Text>(true)) text->text = formatXp(storedBalance());
}

void BalanceDisplay::describe(Fields& f) {
    f("value", value)("gain", gain)("countSeconds", countSeconds);
    f("gainFadeSeconds", gainFadeSeconds)("lossColor", lossColor);
}

void BalanceDisplay::onStart() {
    from_ = to_ = storedBalance();
    // Starts at the end of the timeline, so the first balance appears without a count.
    elapsed_ = countSeconds + gainFadeSeconds;
    show(to_);
    if (gain) {
        gainColor_ = gain->color;
        gain->color.a = 0;
    }
}

void BalanceDisplay::onUpdate() {
    if (const int balance = storedBalance(); balance != to_) {
        // Counts on from the number on screen, not from the old goal. If 100 is going to 220 and
        // shows 160 when 10 is lost, it now goes from 160 to 210 and still reads as a gain.
        from_ = shown_;
        to_ = balance;
        elapsed_ = 0;
        if (gain) {
            gain->color = balance < from_ ? lossColor : gainColor_;
            gain->color.a = 1;
        }
    }
    if (elapsed_ >= countSeconds + gainFadeSeconds) return;
    elapsed_ += Engine::current().time().unscaledDeltaTime();
    const float share = countSeconds > 0 ? std::min(elapsed_ / countSeconds, 1.0f) : 1.0f;
    show(from_ + int(std::lround(float(to_ - from_) * share)));
    // With the default times, 1.1 seconds in gives an alpha of 1 - 0.3 / 0.6 = 0.5.
    if (gain && elapsed_ > countSeconds)
        gain->color.a =
            gainFadeSeconds > 0
                ? std::clamp(1 - (elapsed_ - countSeconds) / gainFadeSeconds, 0.0f, 1.0f)
                : 0.0f;
}

// The balance and, beside it, how much of a gain has counted up so far ("+120"); a loss shows
// whole from the start ("-10"): a penalty reads as what it costs, not as a count.
void BalanceDisplay::show(int balance) {
    if (balance == shown_) return;
    shown_ = balance;
    if (value) value->text = formatXp(balance);
    if (!gain || shown_ == from_) return;
    if (to_ < from_) {
        gain->text = std::to_string(to_ - from_);
        return;
    }
    gain->text = std::to_string(shown_ - from_);
    gain->text.insert(0, 1, '+');
}

}  // namespace sky
