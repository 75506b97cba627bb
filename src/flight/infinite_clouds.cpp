/*
 * Recycles a fixed set of particles around a moving centre. The first onUpdate finds the array
 * empty and fills it through createClouds; updates then re-place strays and hand the array to the
 * particle system. onStart has to run first, since it caches the squared distance that decides
 * what counts as a stray.
 */
#include "flight/infinite_clouds.h"

#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void InfiniteClouds::describe(Fields& f) {
    f("starsMax", starsMax, range(0, ParticleSystem::kMaxParticles));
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
    // A negative starsMax counts as 0.
    points.assign(std::size_t(std::max(starsMax, 0)), Particle{});
    const glm::vec3 around = centre();
    for (Particle& cloud : points) {
        cloud.position = randomPointInSphere() * cloudDistance + around;
        cloud.color = Color::white();
        cloud.size = glm::vec3(cloudSize);
    }
}

void InfiniteClouds::onUpdate() {
    if (points.empty()) createClouds();
    const glm::vec3 around = centre();
    for (Particle& cloud : points) {
        const glm::vec3 off = cloud.position - around;
        if (glm::dot(off, off) > cloudDistanceSqr)
            cloud.position = randomPointInSphere() * cloudDistance + around;
    }
    if (auto* particles = getComponent<ParticleSystem>()) particles->setParticles(points);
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
