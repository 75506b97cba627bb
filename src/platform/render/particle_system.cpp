/*
 * Emits and simulates billboards on the CPU, keeping position, size and colour in one array and
 * velocity and age in a second one with matching indices. Each update ages and moves the live
 * particles, then spawns new ones from the rate. An array handed over through setParticles has no
 * motion entries, and that difference in length is how emit tells it from emitted particles.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"

namespace sky {

void ParticleSystem::describe(Fields& f) {
    f("additive", additive)("playOnAwake", playOnAwake);
    f("emissionRate", emissionRate, range(0, kMaxParticles * 10));
    f("maxParticles", maxParticles, range(0, kMaxParticles))("lifetime", lifetime, range(0, 60));
    f("startSpeed", startSpeed, range(-1000, 1000))("startSize", startSize, range(0, 1000));
    f("startColor", startColor)("endColor", endColor)("gravity", gravity);
    f.method("Play", &ParticleSystem::play).method("Stop", &ParticleSystem::stop);
    f.method("Clear", &ParticleSystem::clear).method("Emit", &ParticleSystem::emit);
}

void ParticleSystem::onEnable() {
    if (playOnAwake) playing_ = true;
    Engine::current().renderer().add(*this);
}

void ParticleSystem::onDisable() {
    Engine::current().renderer().remove(*this);
}

void ParticleSystem::setParticles(std::span<const Particle> particles) {
    particles_.assign(particles.begin(), particles.end());
    motion_.clear();
}

void ParticleSystem::clear() {
    particles_.clear();
    motion_.clear();
}

void ParticleSystem::onUpdate() {
    if (motion_.empty() && !(playing_ && emissionRate > 0)) return;
    float dt = Engine::current().time().deltaTime();
    // Moving comes before spawning, so a new particle is first shown at the origin with age 0.
    simulate(dt);
    if (!playing_ || emissionRate <= 0) return;
    // A long frame or a rate set from code spawns at most one full emitter's worth.
    emitCarry_ = std::min(emitCarry_ + emissionRate * dt, float(maxParticles));
    // The fraction waits for later frames: 30 a second at 0.05 s gives 1.5, so one is emitted and
    // 0.5 carried, and the next frame makes 2.
    int count = int(emitCarry_);
    emitCarry_ -= float(count);
    emit(count);
}

void ParticleSystem::emit(int count) {
    count = std::min(count, kMaxParticles);
    if (motion_.size() != particles_.size()) clear();  // a handed-over array is not simulated
    glm::vec3 origin = transform().position();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // A uniform direction on the sphere.
        float z = 2 * random01() - 1, a = 6.2831853f * random01(), r = std::sqrt(1 - z * z);
        glm::vec3 direction(r * std::cos(a), r * std::sin(a), z);
        particles_.push_back({origin, glm::vec3(startSize), startColor});
        motion_.push_back({direction * startSpeed, 0});
    }
}

void ParticleSystem::simulate(float dt) {
    // The floor keeps the division by life below from dividing by zero when the lifetime is 0.
    float life = std::max(lifetime, 1e-3f);
    std::size_t kept = 0;
    // Survivors are packed toward the front in place. kept never passes i, so no unread entry is
    // overwritten, and both arrays keep the same order.
    for (std::size_t i = 0; i < motion_.size(); ++i) {
        Motion m = motion_[i];
        m.age += dt;
        if (m.age >= life) continue;
        m.velocity += gravity * dt;
        Particle p = particles_[i];
        p.position += m.velocity * dt;
        float t = m.age / life;
        p.color = {startColor.r + (endColor.r - startColor.r) * t,
                   startColor.g + (endColor.g - startColor.g) * t,
                   startColor.b + (endColor.b - startColor.b) * t,
                   startColor.a + (endColor.a - startColor.a) * t};
        particles_[kept] = p;
        motion_[kept] = m;
        ++kept;
    }
    particles_.resize(kept);
    motion_.resize(kept);
}

// xorshift32: cheap, and the same sequence every run.
float ParticleSystem::random01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return float(seed_ >> 8) / float(1u << 24);
}

}  // namespace sky
