#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace sky {

// Keeps starsMax clouds scattered in a sphere of cloudDistance around its object: a cloud left
// outside the sphere comes back at a new random place inside it, so a flying camera never runs
// out of sky. The clouds are one array, moved in place every frame.
//
// A cloud is drawn as a few flat, see-through puffs side by side (one round billboard reads as
// a white disc). Riding with a camera rig (the object's parent), the clouds keep above the rig's
// horizon: a cloud whose lower edge comes within a cloud's size of the rig's height fades out
// and is placed again higher up, so that none is seen below the horizon or cut off by the
// ground or the sea it would reach into.
class InfiniteClouds : public Component {
public:
    static constexpr int kPuffs = 5;
    // A cloud's puffs reach this far from its centre, in cloud sizes: across and up or down.
    static constexpr float kReach = 0.9f;
    static constexpr float kDepth = 0.4f;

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
    // The height below which no cloud's lower edge is drawn: a cloud's size over the rig, or
    // none without a rig.
    float floorHeight() const;

private:
    glm::vec3 centre() const;
    glm::vec3 randomPointInSphere();
    // A place inside the sphere whose cloud stays clear of the floor, if one is found.
    bool placeCloud(Particle& cloud, const glm::vec3& around, float floor);
    void drawPuffs(std::size_t cloud, float floor);
    float random01();

    std::vector<Particle> puffs_;
    std::vector<glm::vec3> puffShapes_;  // each puff's offset from its cloud, in cloud sizes
    std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace sky
