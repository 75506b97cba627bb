#pragma once

#include "platform/core/component.h"

namespace sky {

// Creates the environment when the scene starts: a copy of the template object, where the
// template itself stands.
class GamePlayManager : public Component {
public:
    ObjectRef environmentTemplate;

    void describe(Fields& f) override;
    void onStart() override;

    GameObject* createdEnvironment() const { return environment.get(); }

private:
    ObjectRef environment;
};

}  // namespace sky
