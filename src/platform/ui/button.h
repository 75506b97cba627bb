#pragma once

#include <functional>
#include <vector>

#include "platform/scene/fields.h"
#include "platform/ui/selectable.h"

namespace sky {

// Clicks when a press that began on it ends on it while it is interactable: runs its onClick
// calls from the scene file, then the listeners added in code.
class Button : public Selectable {
public:
    std::vector<Binding> onClick;

    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void click();

    void describe(Fields& f) override;

protected:
    void released(const PointerEvent& e, bool over) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace sky
