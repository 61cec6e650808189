/*
 * Reads an effect's settings from JSON, emits particles in bursts or evenly over a cycle, and ages
 * and moves them until they die. load() fills the settings, start() fires the first burst or
 * leaves a timed cycle to update(), and update() moves the living particles before it emits new
 * ones. Both go through emit(), which places particles by the object's transform at that moment.
 * refresh() derives size and colour from age at birth and after each step.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/util/JsonReader.h"
#include "engine/util/Random.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace engine {
namespace {
// A long frame can span many cycles; beyond this many the rest of the frame is dropped.
constexpr int kMaxCyclesPerFrame = 16;

// A member set to null counts as absent, so the readers keep the value they were given.
const nlohmann::json* find(const nlohmann::json& props, const char* key) {
    auto it = props.find(key);
    return it == props.end() || it->is_null() ? nullptr : &*it;
}

// The readers below report a malformed member to `in` and leave `out` as it was.
void readNumber(JsonReader& in, const std::string& at, const nlohmann::json& props, const char* key,
                float& out, float min) {
    const nlohmann::json* v = find(props, key);
    if (!v)
        return;
    if (!v->is_number() || !std::isfinite(v->get<float>()) || v->get<float>() < min) {
        in.error(JsonReader::child(at, key),
                 min == 0.0f ? "expected a number of 0 or more" : "expected a number in range");
        return;
    }
    out = v->get<float>();
}

// One number (both ends) or [min, max], with min <= max and min >= `least`.
void readRange(JsonReader& in, const std::string& at, const nlohmann::json& props, const char* key,
               glm::vec2& out, float least) {
    const nlohmann::json* v = find(props, key);
    if (!v)
        return;
    glm::vec2 r;
    if (v->is_number()) {
        // A single number fills both ends: 2 becomes [2, 2].
        r = glm::vec2(v->get<float>());
    } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        r = glm::vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    } else {
        in.error(JsonReader::child(at, key), "expected a number or [min, max]");
        return;
    }
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || r.x > r.y || r.x < least) {
        in.error(JsonReader::child(at, key), "has a minimum above its maximum or out of range");
        return;
    }
    out = r;
}

void readColor(JsonReader& in, const std::string& at, const nlohmann::json& props, const char* key,
               glm::vec4& out) {
    const nlohmann::json* v = find(props, key);
    if (!v)
        return;
    if (!v->is_array() || v->size() < 3 || v->size() > 4 ||
        !std::all_of(v->begin(), v->end(), [](const nlohmann::json& c) { return c.is_number(); })) {
        in.error(JsonReader::child(at, key), "expected [r, g, b] or [r, g, b, a]");
        return;
    }
    // Alpha starts at 1, so [r, g, b] reads as opaque. Components outside 0 to 1 are clamped
    // rather than reported.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < v->size(); ++i)
        c[int(i)] = std::clamp((*v)[i].get<float>(), 0.0f, 1.0f);
    out = c;
}

// Mean of the absolute world scale: an effect scaled to 0.5 emits half-size, half-speed particles.
float uniformScale(const Transform& t) {
    glm::vec3 s = glm::abs(t.lossyScale());
    return (s.x + s.y + s.z) / 3.0f;
}
} // namespace

// The quad is a plane of zero height facing +Y; turning it towards the camera is left to whoever
// draws it.
MeshDef ParticleEffect::unitMesh(ParticleShape shape) {
    switch (shape) {
    case ParticleShape::Box:
        return {MeshShape::Box, glm::vec3(1.0f)};
    case ParticleShape::Quad:
        return {MeshShape::Plane, glm::vec3(1.0f, 0.0f, 1.0f)};
    case ParticleShape::Sphere:
        break;
    }
    return {MeshShape::Sphere, glm::vec3(1.0f)};
}

void ParticleEffect::registerBehaviour() {
    BehaviourRegistry::add<ParticleEffect>("ParticleEffect");
}

void ParticleEffect::load(const nlohmann::json& props, JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    // The members describe one effect together: with any of them malformed, none is taken.
    const size_t problemsBefore = in.errorCount();
    // Work on a copy of the current settings: a property that is absent keeps its present value,
    // except colorEnd, which falls back to the colour.
    Settings next = settings;
    if (const nlohmann::json* v = find(props, "count")) {
        // Compared as long long before the narrowing to int, so a number too large for int is
        // refused instead of wrapping into the range.
        if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= kMaxCount)
            next.count = v->get<int>();
        else
            in.error(JsonReader::child(at, "count"), "expected a whole number from 0 to 10000");
    }
    readNumber(in, at, props, "duration", next.duration, 0.0f);
    in.boolean(props, "loop", at, next.loop);
    // Read into a separate variable because the range reader accepts a minimum of 0. A lifetime of
    // 0 would make refresh() divide by zero, and a looping burst with a longest life of 0 would
    // never use up its cycle time.
    glm::vec2 lifetime = next.lifetime;
    readRange(in, at, props, "lifetime", lifetime, 0.0f);
    if (lifetime.x > 0.0f)
        next.lifetime = lifetime;
    else
        in.error(JsonReader::child(at, "lifetime"), "expected a lifetime above 0");
    // Speeds may be negative, which sends particles out against their drawn direction.
    readRange(in, at, props, "speed", next.speed, -1e6f);
    readRange(in, at, props, "size", next.size, 0.0f);
    readNumber(in, at, props, "sizeEnd", next.sizeEnd, 0.0f);
    readNumber(in, at, props, "spread", next.spread, 0.0f);
    // Past 180 degrees the cosine rises again, so 270 would give a half sphere instead of every
    // direction.
    next.spread = std::min(next.spread, 180.0f);
    readNumber(in, at, props, "gravity", next.gravity, -1e6f);
    readColor(in, at, props, "color", next.color);
    // Without its own end colour a particle keeps its colour.
    next.colorEnd = next.color;
    readColor(in, at, props, "colorEnd", next.colorEnd);
    in.choice(
        props, "shape", at, next.shape,
        {{"sphere", ParticleShape::Sphere}, {"box", ParticleShape::Box}, {"quad", ParticleShape::Quad}});
    if (const nlohmann::json* v = find(props, "material")) {
        if (v->is_object())
            next.material = *v;
        else
            in.error(JsonReader::child(at, "material"), "expected an object");
    }
    if (in.errorCount() == problemsBefore)
        settings = std::move(next);
}

// A burst is emitted here, without waiting for a frame; a timed effect emits nothing until
// update() has counted some time.
void ParticleEffect::start() {
    started_ = true;
    cycleTime_ = 0.0f;
    emittedInCycle_ = 0;
    if (settings.duration <= 0.0f) {
        emit(settings.count);
        cyclesOver_ = !settings.loop;
    }
}

void ParticleEffect::update() {
    const float dt = static_cast<float>(Engine::get().time().deltaTime());
    // Simulating first means particles emitted below stay at age 0 and at their birth position
    // until the next update.
    simulate(dt);
    if (cyclesOver_ || dt <= 0.0f)
        return;
    cycleTime_ += dt;
    if (settings.duration <= 0.0f) {
        // A looping burst: a new burst each time the longest life has passed.
        for (int i = 0; i < kMaxCyclesPerFrame && cycleTime_ >= settings.lifetime.y; ++i) {
            // Subtracting keeps the remainder: with a longest life of 1 s and 2.5 s on the clock,
            // two bursts are emitted and 0.5 s stays.
            cycleTime_ -= settings.lifetime.y;
            emit(settings.count);
        }
        // If the cap stopped the loop, at most one burst's worth of waiting time is carried into
        // the next frame.
        cycleTime_ = std::min(cycleTime_, settings.lifetime.y);
        return;
    }
    for (int i = 0; i < kMaxCyclesPerFrame; ++i) {
        const float t = std::min(cycleTime_, settings.duration);
        // The total due so far is computed afresh, so fractions lost to rounding are not lost for
        // good. With a count of 24 over 2 s, 0.5 s in, 6 are due; if 4 are out, 2 more follow.
        const int due = std::min(
            settings.count,
            static_cast<int>(std::floor(static_cast<float>(settings.count) * t / settings.duration)));
        emit(due - emittedInCycle_);
        emittedInCycle_ = due;
        if (cycleTime_ < settings.duration)
            return;
        // The cycle is over: it emits its whole count even where the division rounded down.
        emit(settings.count - emittedInCycle_);
        if (!settings.loop) {
            cyclesOver_ = true;
            return;
        }
        // Time beyond the end belongs to the next cycle: with a count of 24 and a duration of 2 s,
        // 5 s on the clock emit 24, 24 and then 12.
        cycleTime_ -= settings.duration;
        emittedInCycle_ = 0;
    }
    // Reached only when the cap on cycles is used up; the counter is already 0 here, so the next
    // frame begins a fresh cycle.
    cycleTime_ = 0.0f;
}

// An empty list alone is not enough, since a timed effect can have no living particles between two
// emissions.
bool ParticleEffect::finished() const {
    return started_ && cyclesOver_ && particles_.empty();
}

void ParticleEffect::emit(int n) {
    if (n <= 0)
        return;
    // Particles that do not fit under the limit are dropped, not postponed: update() counts them
    // as emitted all the same.
    n = std::min(n, kMaxCount - static_cast<int>(particles_.size()));
    Random& random = Engine::get().random();
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 axis = glm::normalize(t.up());
    // Two unit vectors at right angles to the axis and to each other.
    const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side1 = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 side2 = glm::cross(axis, side1);
    const float cosSpread = std::cos(glm::radians(settings.spread));
    const float scale = uniformScale(t);
    for (int i = 0; i < n; ++i) {
        // Uniform over the spherical cap: cos(theta) uniform in [cos(spread), 1].
        const float cosTheta = 1.0f - random.value() * (1.0f - cosSpread);
        // Rounding can push the difference slightly below zero, where the square root would be
        // NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.value() * glm::two_pi<float>();
        const glm::vec3 dir = axis * cosTheta + (side1 * std::cos(phi) + side2 * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = origin;
        p.velocity = dir * random.range(settings.speed.x, settings.speed.y) * scale;
        p.lifetime = random.range(settings.lifetime.x, settings.lifetime.y);
        p.startSize = random.range(settings.size.x, settings.size.y) * scale;
        // Sets the size and colour for age 0, as the particle can be drawn before its first
        // simulation step.
        refresh(p);
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0.0f)
        return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step already uses the new speed: from rest,
        // with gravity 10 and a step of 0.1 s, the particle drops 0.1 units.
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
        refresh(p);
    }
    // Erasing keeps the order of the survivors, which keeps the list oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::refresh(Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Computed from the start size each time, so nothing accumulates: with sizeEnd 0.2, a particle
    // born at 0.1 is 0.06 halfway through its life.
    p.size = p.startSize * (1.0f + (settings.sizeEnd - 1.0f) * f);
    p.color = settings.color + (settings.colorEnd - settings.color) * f;
}

} // namespace engine
