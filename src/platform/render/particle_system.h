#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

// One billboard, in world space; `size` is its width and height (z is kept for callers that set
// all three axes).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    Color color = Color::white();
};

// Camera-facing billboards: either a particle array the game hands over whole (every frame if it
// likes, without allocating once the array has been seen at its largest), or particles emitted
// from the object at `emissionRate` per second that fly outward and fade from `startColor` to
// `endColor` over their `lifetime`. Additive particles glow; the others blend over the scene.
class ParticleSystem : public Component {
public:
    bool additive = true;
    bool playOnAwake = true;
    // No emitter keeps more particles than this.
    static constexpr int kMaxParticles = 10000;

    float emissionRate = 0;
    int maxParticles = 200;
    float lifetime = 1;
    float startSpeed = 2;
    float startSize = 0.5f;
    Color startColor = Color::white();
    Color endColor = Color::clear();
    glm::vec3 gravity{0.0f};

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // Replaces every particle; the emitter's own particles are dropped.
    void setParticles(std::span<const Particle> particles);
    std::span<const Particle> particles() const { return particles_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }

    int rendererSlot = -1;  // the renderer's bookkeeping

private:
    struct Motion {
        glm::vec3 velocity;
        float age;
    };
    float random01();
    void simulate(float dt);

    std::vector<Particle> particles_;
    std::vector<Motion> motion_;  // one per emitted particle, empty for handed-over arrays
    float emitCarry_ = 0;
    bool playing_ = false;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace sky
