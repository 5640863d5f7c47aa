#include "engine/ParticleEmitter.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace gk {

namespace {

constexpr float kTexturedOpacity = 0.99f; // below the renderer's line between solid and see-through

// A share drawn evenly from 1 - spread .. 1 + spread.
float varied(float value, float spread) { return value * (1.0f + spread * (2.0f * Random::value() - 1.0f)); }

vec3 randomDirection(const vec3& main, float spread) {
    vec3 r = Random::insideUnitSphere();
    if (glm::length(r) < 1e-4f) return main;
    vec3 d = glm::mix(main, glm::normalize(r), std::clamp(spread, 0.0f, 1.0f));
    return glm::length(d) < 1e-4f ? main : glm::normalize(d);
}

} // namespace

void ParticleEmitter::onEnable() {
    particles_.clear();
    shownFor_ = 0.0f;
    owed_ = 0.0f;
    emit(burst);
}

void ParticleEmitter::update() {
    float dt = time().deltaTime;
    advance(dt);
    // Only the part of this frame that lies inside the emitting window counts.
    float window = emitFor <= 0.0f ? dt : std::clamp(emitFor - shownFor_, 0.0f, dt);
    shownFor_ += dt;
    if (rate <= 0.0f || window <= 0.0f) return;
    owed_ += rate * window;
    int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    emit(due);
}

// Hidden, the particles go: the next showing starts afresh.
void ParticleEmitter::onDisable() { particles_.clear(); }

void ParticleEmitter::emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    vec3 origin = transform().position();
    vec3 main =
        glm::length(direction) > 1e-4f ? glm::normalize(transform().transformDirection(direction)) : vec3(0, 1, 0);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin + Random::insideUnitSphere() * radius;
        p.velocity = randomDirection(main, spread) * varied(speed, speedSpread);
        p.life = std::max(varied(lifetime, std::clamp(lifetimeSpread, 0.0f, 1.0f)), 1e-3f);
        // Turned at random, the same round puff seen many times over reads as many shapes.
        if (meshKind(mesh) == MeshKind::Quad) {
            p.roll = 6.2831853f * Random::value();
            p.rollRate = spin * (2.0f * Random::value() - 1.0f);
        }
        particles_.push_back(p);
    }
}

void ParticleEmitter::advance(float dt) {
    if (dt <= 0.0f) return;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.roll += p.rollRate * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEmitter::addDraws(std::vector<MeshDraw>& out, const quat& facing) const {
    MeshKind kind = meshKind(mesh);
    // A quad faces -z: turned as the camera is, its face looks back at the camera.
    mat4 turn = kind == MeshKind::Quad ? glm::mat4_cast(facing) : mat4(1.0f);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        float size = glm::mix(startSize, endSize, t);
        vec4 color = glm::mix(startColor, endColor, t);
        // A textured particle takes its shape from its texture's alpha: it always blends, also
        // at full opacity, or the renderer would draw its square solid.
        if (!texture.empty()) color.a = std::min(color.a, kTexturedOpacity);
        mat4 at = glm::translate(mat4(1.0f), p.position) * turn;
        if (kind == MeshKind::Quad) at = glm::rotate(at, p.roll, vec3(0.0f, 0.0f, 1.0f));
        mat4 world = glm::scale(at, vec3(size));
        out.push_back(MeshDraw{kind, world, Material{color, vec3(color) * glow, texture, additive}, 0});
    }
}

void ParticleEmitter::describe(Fields<ParticleEmitter>& f) {
    f.value("burst", &ParticleEmitter::burst);
    f.value("rate", &ParticleEmitter::rate);
    f.value("emitFor", &ParticleEmitter::emitFor);
    f.value("maxParticles", &ParticleEmitter::maxParticles);
    f.value("lifetime", &ParticleEmitter::lifetime);
    f.value("lifetimeSpread", &ParticleEmitter::lifetimeSpread);
    f.value("direction", &ParticleEmitter::direction);
    f.value("spread", &ParticleEmitter::spread);
    f.value("speed", &ParticleEmitter::speed);
    f.value("speedSpread", &ParticleEmitter::speedSpread);
    f.value("radius", &ParticleEmitter::radius);
    f.value("gravity", &ParticleEmitter::gravity);
    f.value("drag", &ParticleEmitter::drag);
    f.value("startSize", &ParticleEmitter::startSize);
    f.value("endSize", &ParticleEmitter::endSize);
    f.value("startColor", &ParticleEmitter::startColor);
    f.value("endColor", &ParticleEmitter::endColor);
    f.value("glow", &ParticleEmitter::glow);
    f.value("additive", &ParticleEmitter::additive);
    f.value("spin", &ParticleEmitter::spin);
    f.value("mesh", &ParticleEmitter::mesh);
    f.value("texture", &ParticleEmitter::texture);
}

} // namespace gk
