#pragma once
// Short-lived glowing or see-through meshes thrown out of an object: the fire, debris and smoke
// of an explosion. Each showing of the object throws a burst, then `rate` more a second for
// `emitFor` seconds; each particle flies from the object, slowed by drag and pulled by gravity,
// and grows from startSize to endSize while its colour runs from startColor to endColor. The
// particles live in world space, count game time (they hang still while the game is paused) and
// go when the object is hidden. A fireball:
//   {"type": "ParticleEmitter", "burst": 40, "speed": 6, "lifetime": 0.9, "startSize": 0.8,
//    "endSize": 2.6, "startColor": [1, 0.8, 0.3, 1], "endColor": [0.8, 0.15, 0.02, 0], "glow": 1.5}

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/RenderView.h"

#include <string>
#include <vector>

namespace gk {

class ParticleEmitter : public Component {
public:
    int burst = 20;                        // particles thrown at each showing; default 20
    float rate = 0.0f;                     // particles a second after the burst; default 0
    float emitFor = 0.0f;                  // seconds the rate lasts after a showing; 0: while shown; default 0
    int maxParticles = 200;                // alive at once; more are not thrown; default 200
    float lifetime = 1.0f;                 // seconds a particle lives; default 1
    float lifetimeSpread = 0.0f;           // ± share of the lifetime drawn per particle, 0..1; default 0
    vec3 direction{0.0f, 1.0f, 0.0f};      // main direction of flight, in the object's axes; default up
    float spread = 1.0f;                   // 0: along direction only, 1: any direction; default 1
    float speed = 2.0f;                    // starting speed, m/s; default 2
    float speedSpread = 0.5f;              // ± share of the speed drawn per particle, 0..1; default 0.5
    float radius = 0.0f;                   // particles start within this many metres of the object; default 0
    float gravity = 0.0f;                  // downward pull, m/s²; negative lifts (smoke); default 0
    float drag = 0.0f;                     // share of the velocity lost per second, 0..; default 0
    float startSize = 0.3f;                // diameter when thrown, metres; default 0.3
    float endSize = 1.0f;                  // diameter at the end of life, metres; default 1
    vec4 startColor{1.0f};                 // linear RGBA when thrown; default white
    vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; // linear RGBA at the end of life; default clear white
    float glow = 0.0f;                     // emission as a multiple of the colour (fire glows); default 0
    bool additive = false;                 // adds its light to what lies behind, as fire and sparks do; default off
    float spin = 0.0f;                     // a quad's turn about the line to the eye, radians/s, drawn per particle
                                           // between -spin and spin; each quad starts at a random turn; default 0
    std::string mesh = "sphere"; // the primitive drawn per particle; a "quad" turns to face the camera; default sphere
    std::string
        texture; // optional texture ("puff": a soft round cloud, for quads); textured particles always blend; default none

    struct Particle {
        vec3 position{0.0f};   // world, metres
        vec3 velocity{0.0f};   // world, m/s
        float age = 0.0f;      // seconds since thrown
        float life = 1.0f;     // seconds it lives
        float roll = 0.0f;     // a quad's turn about the line to the eye, radians
        float rollRate = 0.0f; // radians/s
    };

    void onEnable() override;
    void update() override;
    void onDisable() override;

    const std::vector<Particle>& particles() const { return particles_; }
    // One mesh per live particle, for the frame's picture; quads turned by `facing`, the rotation
    // of the camera they face.
    void addDraws(std::vector<MeshDraw>& out, const quat& facing = quat(1, 0, 0, 0)) const;

    static void describe(Fields<ParticleEmitter>& f);

private:
    void emit(int count);
    void advance(float dt);
    float shownFor_ = 0.0f; // game seconds since the last showing
    float owed_ = 0.0f;     // fractional particles of the rate not yet thrown
    std::vector<Particle> particles_;
};

} // namespace gk
