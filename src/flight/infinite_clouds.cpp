#include "flight/infinite_clouds.h"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

// How often a new place is drawn for a cloud before it waits, unseen, for the next frame.
constexpr int kPlacingTries = 16;
// A puff's size, in cloud sizes: wide and flat.
constexpr float kPuffWidth = 0.8f, kPuffHeight = 0.45f;
constexpr float kPuffOpacity = 0.85f;

float lowerEdge(const glm::vec3& centre, float size) {
    return centre.y - InfiniteClouds::kDepth * size;
}

}  // namespace

void InfiniteClouds::describe(Fields& f) {
    f("starsMax", starsMax, range(0, ParticleSystem::kMaxParticles / kPuffs));
    f("cloudSize", cloudSize)("cloudDistance", cloudDistance);
    f.method("createClouds", &InfiniteClouds::createClouds);
}

void InfiniteClouds::onStart() {
    tx = ObjectRef(&gameObject());
    // Squared once so the per-cloud test needs no square root; code that changes cloudDistance
    // later must refresh this too.
    cloudDistanceSqr = cloudDistance * cloudDistance;
}

void InfiniteClouds::createClouds() {
    const std::size_t count = std::size_t(std::max(starsMax, 0));
    points.assign(count, Particle{});
    puffs_.assign(count * kPuffs, Particle{});
    puffShapes_.resize(count * kPuffs);
    // The puffs of a cloud lie side by side across it, a little above and below its middle.
    const float depth = kDepth - kPuffHeight / 2;
    for (glm::vec3& shape : puffShapes_)
        shape = {(random01() * 2 - 1) * (kReach - kPuffWidth / 2), (random01() * 2 - 1) * depth,
                 (random01() * 2 - 1) * (kReach - kPuffWidth / 2)};
    const glm::vec3 around = centre();
    const float floor = floorHeight();
    for (Particle& cloud : points) {
        cloud.position = randomPointInSphere() * cloudDistance + around;
        cloud.color = Color::white();
        cloud.size = glm::vec3(cloudSize);
        if (lowerEdge(cloud.position, cloudSize) < floor) placeCloud(cloud, around, floor);
    }
}

void InfiniteClouds::onUpdate() {
    if (points.empty()) createClouds();
    const glm::vec3 around = centre();
    const float floor = floorHeight();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Particle& cloud = points[i];
        const glm::vec3 off = cloud.position - around;
        if (glm::dot(off, off) > cloudDistanceSqr || lowerEdge(cloud.position, cloudSize) < floor)
            placeCloud(cloud, around, floor);
        drawPuffs(i, floor);
    }
    if (auto* particles = getComponent<ParticleSystem>()) particles->setParticles(puffs_);
}

float InfiniteClouds::floorHeight() const {
    const GameObject* rig = gameObject().parent();
    if (!rig) return -std::numeric_limits<float>::infinity();
    return rig->transform().position().y + cloudSize;
}

bool InfiniteClouds::placeCloud(Particle& cloud, const glm::vec3& around, float floor) {
    for (int tries = 0; tries < kPlacingTries; ++tries) {
        cloud.position = randomPointInSphere() * cloudDistance + around;
        if (lowerEdge(cloud.position, cloudSize) >= floor) return true;
    }
    return false;
}

// The puffs fade out as the cloud's lower edge nears the floor, over one cloud size, and are
// not seen below it.
void InfiniteClouds::drawPuffs(std::size_t i, float floor) {
    const Particle& cloud = points[i];
    const float clearance = lowerEdge(cloud.position, cloudSize) - floor;
    const float shown = cloudSize > 0 ? std::clamp(clearance / cloudSize, 0.0f, 1.0f) : 1.0f;
    Color color = cloud.color;
    color.a *= kPuffOpacity * shown;
    for (int k = 0; k < kPuffs; ++k) {
        Particle& puff = puffs_[i * kPuffs + std::size_t(k)];
        puff.position = cloud.position + puffShapes_[i * kPuffs + std::size_t(k)] * cloudSize;
        puff.size = glm::vec3(kPuffWidth, kPuffHeight, kPuffWidth) * cloudSize;
        puff.color = color;
    }
}

glm::vec3 InfiniteClouds::centre() const {
    const GameObject* at = tx.get();
    return (at ? *at : gameObject()).transform().position();
}

glm::vec3 InfiniteClouds::randomPointInSphere() {
    // Points of the cube outside the unit ball are drawn again, which keeps the spread even; about
    // 52% pass, so two tries are typical.
    for (;;) {
        const glm::vec3 p{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// xorshift32: cheap, and the same sky on every run.
float InfiniteClouds::random01() {
    // The state must never be 0: these shifts would keep it there, and randomPointInSphere would
    // draw (-1, -1, -1) for ever.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return float(seed_ >> 8) / float(1u << 24);
}

}  // namespace sky
