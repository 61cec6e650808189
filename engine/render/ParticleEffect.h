// A particle effect: a behaviour (registered as "ParticleEffect") that emits small coloured
// primitives from its object and moves them in world space, so an effect is a plain template:
//
//   {"name": "Effect_Tank_fire_0", "behaviours": [{"type": "ParticleEffect",
//     "count": 24, "duration": 0, "loop": false, "lifetime": [0.2, 0.4], "speed": [1, 2],
//     "size": [0.03, 0.06], "sizeEnd": 0.2, "spread": 30, "gravity": 0,
//     "color": [1, 0.8, 0.3, 1], "colorEnd": [1, 0.2, 0, 0], "shape": "quad",
//     "material": {"kind": "unlit"}}]}
//
// Properties (all optional):
//   count     particles per emission cycle, 0..10000 (default 24)
//   duration  seconds over which one cycle emits its count evenly; 0 = all at once when the
//             effect starts (default 0)
//   loop      repeat the cycle: every `duration` seconds, or for a burst a new burst once the
//             longest lifetime has passed (default false)
//   lifetime  seconds a particle lives, [min, max] or one number (default [0.5, 1])
//   speed     start speed in units per second, [min, max] or one number (default [1, 2])
//   size      start size (full extent) in units, [min, max] or one number (default [0.05, 0.1])
//   sizeEnd   size at the end of life as a factor of the start size, linear over the life (default 1)
//   spread    half-angle in degrees of the cone of start directions about the object's +Y;
//             180 = every direction (default 180)
//   gravity   acceleration along world -Y in units/s^2 (default 0)
//   color     [r, g, b, a] at birth (default [1, 1, 1, 1]); colorEnd at death (default: color),
//             linear over the life
//   shape     "sphere", "box" or "quad" (a square that always faces the camera; default "sphere")
//   material  the material the particles are drawn with, as a mesh's "material" (default
//             {"kind": "unlit"}); each particle's colour replaces the material's colour
//
// Particles are born at the object's world position with directions drawn from the engine's
// seeded random source (so a run from a seed replays the same), and move with the scaled frame
// time in update(): once born they do not follow the object. The render list draws every live
// particle of an active, enabled effect as one primitive of the particle's size. A malformed
// property throws std::invalid_argument from load(), which the template load reports.
#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

enum class ParticleShape { Sphere, Box, Quad };

struct Particle {
    glm::vec3 position{0.0f}; // world
    glm::vec3 velocity{0.0f}; // world, units per second
    float age = 0.0f;         // seconds since birth
    float lifetime = 1.0f;    // seconds
    float startSize = 0.1f;   // full extent at birth
    float size = 0.1f;        // full extent now
    glm::vec4 color{1.0f};    // now
};

class ParticleEffect : public Behaviour {
public:
    static constexpr int kMaxCount = 10000;

    // Registers the type under "ParticleEffect"; calling it again changes nothing.
    static void registerBehaviour();
    // The unit mesh a particle of `shape` is drawn with, scaled to the particle's size by its
    // model matrix: renderers keep one mesh per shape and size, so a mesh of each particle's own
    // size would grow their caches without bound.
    [[nodiscard]] static MeshDef unitMesh(ParticleShape shape);

    void load(const nlohmann::json& props, JsonReader& in, const std::string& at) override;
    void start() override;
    void update() override;

    // The properties above. load() replaces them all or, on an error, none.
    struct Settings {
        int count = 24;
        float duration = 0.0f;
        bool loop = false;
        glm::vec2 lifetime{0.5f, 1.0f};
        glm::vec2 speed{1.0f, 2.0f};
        glm::vec2 size{0.05f, 0.1f};
        float sizeEnd = 1.0f;
        float spread = 180.0f;
        float gravity = 0.0f;
        glm::vec4 color{1.0f};
        glm::vec4 colorEnd{1.0f};
        ParticleShape shape = ParticleShape::Sphere;
        nlohmann::json material = {{"kind", "unlit"}};
    };
    // Changes apply to particles born afterwards (sizes and colours of living ones follow too).
    Settings settings;

    [[nodiscard]] const nlohmann::json& material() const { return settings.material; }
    void setMaterial(const nlohmann::json& material) { settings.material = material; }

    // The live particles, oldest first.
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Every particle of a non-looping effect has been emitted and has died.
    [[nodiscard]] bool finished() const;
    // Emits `n` particles at once, now (also what a burst does).
    void emit(int n);

private:
    // Advances every particle by `dt` seconds and drops the dead ones.
    void simulate(float dt);
    void refresh(Particle& p) const;

    std::vector<Particle> particles_;
    bool started_ = false;
    float cycleTime_ = 0.0f; // seconds into the current emission cycle
    int emittedInCycle_ = 0;
    bool cyclesOver_ = false; // a non-looping effect has emitted all it will
};

} // namespace engine
