#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

class Text;

// Shows the stored balance on a display: a display carrying a BalanceDisplay counts up to it by
// itself; any other shows it at once in the first text of its tree.
void showBalanceOn(const ObjectRef& display);

// The XP balance on the HUD. It follows the stored balance: when that changes, the shown value
// counts to the new one over `countSeconds` of real time while `gain` beside it counts up a gain
// ("+350") or shows a penalty whole ("-10" in `lossColor`), and then fades.
class BalanceDisplay : public Component {
public:
    ComponentRef<Text> value;
    ComponentRef<Text> gain;
    float countSeconds = 0.8f;
    float gainFadeSeconds = 0.6f;
    Color lossColor{1.0f, 0.35f, 0.43f, 1.0f};

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;

    int shown() const { return shown_; }
    bool counting() const { return elapsed_ < countSeconds; }

private:
    void show(int balance);

    Color gainColor_;
    int from_ = 0, to_ = 0, shown_ = -1;
    float elapsed_ = 0.0f;
};

}  // namespace sky
