#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object_ref.h"
#include "platform/scene/fields.h"

namespace sky {

// Copies of an effect template made once, when the scene (or the vehicle) comes in, then shown
// where an effect is wanted and hidden again when its time is up: effects that come often (a
// gun's hits, a turret's shots) allocate nothing while the scene runs. With every copy out, the
// oldest is taken.
class EffectPool {
public:
    // `parent`: the copies live below it (a muzzle), else at the scene's root.
    void fill(const TemplateRef& effect, std::size_t count, GameObject* parent = nullptr);
    // Shows a copy at a world placement for `seconds` of game time; nullptr when there is none.
    GameObject* show(const glm::vec3& position, const glm::quat& rotation, float seconds);
    // Shows a copy where its parent put it.
    GameObject* show(float seconds);
    // Hides the copies whose time is up; call it each frame.
    void update();
    // Removes the copies (with the owner that made them).
    void clear();
    bool empty() const { return slots_.empty(); }

private:
    struct Slot {
        ObjectRef object;
        double hideAt = 0.0;
    };
    GameObject* take(float seconds);

    std::vector<Slot> slots_;
    std::size_t next_ = 0;
};

}  // namespace sky
