#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace sky {

// Keeps starsMax cloud billboards scattered in a sphere of cloudDistance around its object: a
// cloud left outside the sphere comes back at a new random place inside it, so a flying camera
// never runs out of sky. The clouds are one array, moved in place and handed to the object's
// particle system every frame.
class InfiniteClouds : public Component {
public:
    ObjectRef tx;
    int starsMax = 50;
    float cloudSize = 1;
    float cloudDistance = 0.001f;
    std::vector<Particle> points;
    float cloudDistanceSqr = 0;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;

    void createClouds();

private:
    glm::vec3 centre() const;
    glm::vec3 randomPointInSphere();
    float random01();

    std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace sky
