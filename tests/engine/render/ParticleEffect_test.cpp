// ParticleEffect: the properties of a template, bursts and timed emission, the motion in world
// space with the scaled frame time, the life of size and colour, and replays from a seed.
#include "support/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Template.h"
#include "engine/util/Random.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using engine::Particle;
using engine::ParticleEffect;
using nlohmann::json;

// Times in these tests are counted in frames, so runFrames(30) is half a second at normal time
// scale.
constexpr float kFrame = 1.0f / 60.0f; // the headless frame

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // The tolerance applies to each component by itself, not to the distance between the points.
    if (glm::all(glm::epsilonEqual(a, b, eps)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
// hence the clamp. Neither vector may have length zero, since normalising it would give NaN too.
float angleBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class ParticleEffectTest : public testsupport::EngineFixture {
protected:
    // Builds an object with an effect and loads its properties; no particles are born until a
    // frame runs or a test calls emit(). The scene owns the effect, so the reference is good only
    // until its object is destroyed.
    ParticleEffect& make(const json& props, glm::vec3 position = glm::vec3(0.0f),
                         const char* name = "effect") {
        engine::GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        ParticleEffect& e = o.addBehaviour<ParticleEffect>();
        const std::vector<std::string> problems = e.loadProps(props);
        // The message is evaluated only when the check fails, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return e;
    }
};

TEST_F(ParticleEffectTest, ABurstIsBornAtTheObjectAndMovesInWorldSpace) {
    // Turned so that its +Y points along world +X; spread 0 sends every particle that way.
    ParticleEffect& e =
        make({{"count", 24}, {"lifetime", 1}, {"speed", 2}, {"spread", 0}, {"size", 0.1}}, {1, 2, 3});
    // Turning by -90 degrees about Z takes +Y to +X. It still counts although the properties are
    // loaded, because the direction is taken when the particles are born in the first frame.
    e.transform().setEulerAngles({0, 0, -90});
    EXPECT_TRUE(e.particles().empty()) << "nothing before the effect starts";

    // The first frame both emits the burst and moves it, so the particles are already one step of
    // 2 * kFrame along X when they are checked.
    runFrames(1);
    ASSERT_EQ(e.particles().size(), 24u);
    for (const Particle& p : e.particles()) {
        EXPECT_TRUE(near(p.velocity, {2, 0, 0}));
        EXPECT_TRUE(near(p.position, glm::vec3(1, 2, 3) + glm::vec3(2 * kFrame, 0, 0)));
        EXPECT_FLOAT_EQ(p.size, 0.1f);
    }

    // Moving the emitter does not drag the particles along.
    e.transform().setPosition({-10, 0, 0});
    // With the first frame this makes 30 frames, or 0.5 s: at speed 2 the particles move 1 unit,
    // from x = 1 to x = 2. Had they followed the emitter, they would be near x = -9.
    runFrames(29);
    for (const Particle& p : e.particles())
        EXPECT_TRUE(near(p.position, {2, 2, 3}, 1e-3f));
    EXPECT_FALSE(e.finished());

    // 61 frames are about 1.017 s, just past the lifetime, so the particles are gone and the
    // effect reports itself finished.
    runFrames(31); // past the lifetime of one second
    EXPECT_TRUE(e.particles().empty());
    EXPECT_TRUE(e.finished());
    runFrames(60);
    EXPECT_TRUE(e.particles().empty()) << "a burst that does not loop is over";
}

TEST_F(ParticleEffectTest, DirectionsStayInsideTheConeAndValuesInsideTheirRanges) {
    for (float spread : {0.0f, 30.0f, 90.0f, 180.0f}) {
        // A property with a range takes one number or a pair of smallest and largest value. The
        // effects of earlier rounds stay in the scene, which is harmless because no frame runs in
        // this test.
        ParticleEffect& e =
            make({{"spread", spread}, {"speed", {1, 3}}, {"lifetime", {0.5, 2}}, {"size", {0.1, 0.2}}});
        e.transform().setEulerAngles({90, 0, 0}); // +Y now points along world +Z
        // emit() creates the particles at once, without a frame, so they are checked with the
        // values they were born with.
        e.emit(400);
        ASSERT_EQ(e.particles().size(), 400u);
        float widest = 0.0f;
        for (const Particle& p : e.particles()) {
            const float speed = glm::length(p.velocity);
            // The speed is recomputed from the velocity's components and needs some slack;
            // lifetime and size are stored as drawn and are held to their exact limits.
            EXPECT_GE(speed, 1.0f - 1e-4f);
            EXPECT_LE(speed, 3.0f + 1e-4f);
            EXPECT_GE(p.lifetime, 0.5f);
            EXPECT_LE(p.lifetime, 2.0f);
            EXPECT_GE(p.size, 0.1f);
            EXPECT_LE(p.size, 0.2f);
            const float angle = angleBetween(p.velocity, {0, 0, 1});
            // acos magnifies rounding close to 1: an error of 6e-8 in the cosine reads as about
            // 0.02 degrees, so even spread 0 needs this margin.
            EXPECT_LE(angle, spread + 0.05f) << "spread " << spread;
            widest = std::max(widest, angle);
        }
        // The cone is filled, not just its axis.
        EXPECT_GE(widest, spread * 0.85f) << "spread " << spread;
    }
}

TEST_F(ParticleEffectTest, TimedEmissionSpreadsTheCountOverTheDuration) {
    struct Case {
        const char* what;
        json props;
        int frames;
        size_t alive;
    };
    // The lifetime of 10 s outlasts the longest run, 200 frames or about 3.3 s, so the number
    // alive equals the number emitted so far.
    const json once = {{"count", 10}, {"duration", 1}, {"lifetime", 10}};
    json looping = once;
    looping["loop"] = true;
    // The frame counts fall between two births, where rounding of the summed time can't change the
    // result: 33 frames are 0.55 s, between the births at 0.5 and 0.6, and 153 frames are 2.55 s,
    // which makes 10 + 10 + 5.
    const Case cases[] = {
        {"half way", once, 33, 5},    // 0.55 s: 5 of 10
        {"cycle done", once, 62, 10}, // 1.03 s
        {"no second cycle", once, 200, 10},
        {"looping, two cycles", looping, 123, 20}, // 2.05 s
        {"looping, into the third", looping, 153, 25},
    };
    for (const Case& c : cases) {
        ParticleEffect& e = make(c.props, glm::vec3(0.0f), c.what);
        runFrames(c.frames);
        EXPECT_EQ(e.particles().size(), c.alive) << c.what;
        // Removes the effect before the next case, so that it doesn't go on emitting. The
        // reference e is dead after this.
        engine().scene().destroyImmediate(e.gameObject());
    }
}

// Without a duration the cycle lasts as long as the upper end of the lifetime range, here 0.5 s,
// whatever lifetimes were drawn.
TEST_F(ParticleEffectTest, ALoopingBurstBurstsAgainOnceTheLongestLifeHasPassed) {
    ParticleEffect& once = make({{"count", 3}, {"lifetime", {0.2, 0.5}}}, {0, 0, 0}, "once");
    ParticleEffect& again =
        make({{"count", 3}, {"lifetime", {0.2, 0.5}}, {"loop", true}}, {0, 0, 0}, "again");
    runFrames(1);
    EXPECT_EQ(again.particles().size(), 3u);
    runFrames(30); // 0.52 s: the first burst is gone, the second just born
    EXPECT_TRUE(once.finished());
    EXPECT_TRUE(once.particles().empty());
    EXPECT_FALSE(again.finished());
    EXPECT_EQ(again.particles().size(), 3u);
    // A small age proves that these three are new ones and not survivors of the first burst, which
    // would be about 0.5 s old.
    for (const Particle& p : again.particles())
        EXPECT_LT(p.age, 0.1f);
    // Runs through several more cycles, to show that the repeat isn't limited to the second burst.
    runFrames(120);
    EXPECT_FALSE(again.particles().empty());
}

TEST_F(ParticleEffectTest, SizeColourAndGravityFollowTheLife) {
    // sizeEnd is a factor on the starting size and not a size of its own: 0.2 * 0.5 = 0.1 at the
    // end of life. The speed of 0 leaves gravity as the only source of motion.
    ParticleEffect& e = make({{"count", 1},
                              {"lifetime", 1},
                              {"speed", 0},
                              {"size", 0.2},
                              {"sizeEnd", 0.5},
                              {"color", {1, 0, 0, 1}},
                              {"colorEnd", {0, 0, 1, 0}},
                              {"gravity", 10}});
    runFrames(30);
    ASSERT_EQ(e.particles().size(), 1u);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 0.15f, 1e-4f); // half way from 0.2 to 0.1
    // Alpha fades along with the colour: half way from (1, 0, 0, 1) to (0, 0, 1, 0) every channel
    // that changes is at 0.5.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p.color, glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-4f)));
    // Gravity pulls towards -Y: 10 * 0.5 s = 5. The position check below depends on the order of
    // the steps: 10 / 3600 * 465 gives about -1.292, while the smooth formula g * t * t / 2 gives
    // -1.25, far outside the tolerance.
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
    // Speed first, then position, every frame: y = -g dt^2 (1 + 2 + ... + 30).
    EXPECT_NEAR(p.position.y, -10.0f * kFrame * kFrame * 465.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
}

TEST_F(ParticleEffectTest, TheObjectsScaleScalesSizeAndSpeed) {
    ParticleEffect& e = make({{"count", 1}, {"speed", 2}, {"size", 0.2}, {"spread", 0}});
    // Set after loading the properties, so the scale has to be read when the particle is born:
    // size 0.2 becomes 0.1 and speed 2 becomes 1. The settings themselves keep the unscaled
    // values.
    e.transform().setLocalScale(glm::vec3(0.5f));
    e.emit(1);
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 0.1f);
    EXPECT_TRUE(near(e.particles()[0].velocity, {0, 1, 0}));
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    // Creates a new effect for each shot and returns a copy of its particles, so the three results
    // can be compared side by side.
    auto shoot = [&](const char* name, uint64_t seed) {
        ParticleEffect& e = make({{"speed", {1, 5}}, {"lifetime", {0.1, 3}}}, {0, 0, 0}, name);
        // Seeded right before emit(), so that nothing done while creating the effect can use up
        // numbers of the sequence. The generator belongs to the engine and is shared, which makes
        // this order matter.
        engine().random().seed(seed);
        e.emit(20);
        return e.particles();
    };
    const auto a = shoot("a", 7);
    const auto b = shoot("b", 7);
    const auto c = shoot("c", 8);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(b.size(), 20u);
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        // Adds 1 for each particle whose velocity differs, since a bool counts as 0 or 1. With
        // seeds 7 and 8, all 20 must differ.
        differ += a[i].velocity != c[i].velocity;
    }
    EXPECT_EQ(differ, 20);
}

TEST_F(ParticleEffectTest, ATimeScaleOfZeroFreezesEverything) {
    // A duration of 0 asks for a burst, so the five are born in the first frame. Their lifetime of
    // 0.1 s is only 6 frames.
    ParticleEffect& e = make({{"count", 5}, {"lifetime", 0.1}, {"duration", 0}});
    runFrames(1);
    // A copy, not a reference, or the comparison below would compare the list with itself.
    const auto before = e.particles();
    engine().time().setTimeScale(0.0);
    // 30 frames would be 0.5 s at normal speed, five times the lifetime; at time scale 0 the
    // particles neither age nor move.
    runFrames(30);
    ASSERT_EQ(e.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(e.particles()[i].position, before[i].position);
    engine().time().setTimeScale(1.0);
    // Shows that the freeze wasn't final: 10 more frames add about 0.17 s, which is past the
    // lifetime.
    runFrames(10);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleEffectTest, PropertiesAreReadFromATemplate) {
    ParticleEffect::registerBehaviour();
    // Registration goes by the type's name, and code that needs it may ask for it again without
    // checking first.
    ParticleEffect::registerBehaviour(); // twice is harmless
    ASSERT_TRUE(engine::BehaviourRegistry::has("ParticleEffect"));
    // The effect is one entry of the "behaviours" array; "type" picks the registered behaviour,
    // and its properties stand beside it in the same object.
    const json node = {{"name", "Effect_Test"},
                       {"behaviours",
                        {{{"type", "ParticleEffect"},
                          {"count", 7},
                          {"duration", 0.5},
                          {"loop", true},
                          {"lifetime", {0.1, 0.3}},
                          {"speed", 4},
                          {"size", {0.01, 0.02}},
                          {"sizeEnd", 0},
                          {"spread", 400},
                          {"gravity", -2},
                          {"color", {1, 0.5, 0}},
                          {"shape", "quad"},
                          {"material", {{"kind", "glass"}}}}}}};
    auto parsed = engine::Template::fromJson(node, "effect.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    engine::GameObject& o = scene().instantiate(*parsed.value);
    auto* e = o.getBehaviour<ParticleEffect>();
    ASSERT_NE(e, nullptr);
    const ParticleEffect::Settings& s = e->settings;
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.lifetime, glm::vec2(0.1f, 0.3f));
    // A single number sets both ends of the range, so each particle gets exactly that speed.
    EXPECT_EQ(s.speed, glm::vec2(4.0f, 4.0f));
    EXPECT_EQ(s.size, glm::vec2(0.01f, 0.02f));
    EXPECT_FLOAT_EQ(s.sizeEnd, 0.0f);
    EXPECT_FLOAT_EQ(s.spread, 180.0f) << "wider than every direction is every direction";
    EXPECT_FLOAT_EQ(s.gravity, -2.0f);
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(s.color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(s.colorEnd, s.color) << "the end colour defaults to the start colour";
    EXPECT_EQ(s.shape, engine::ParticleShape::Quad);
    EXPECT_EQ(e->material(), json({{"kind", "glass"}}));
    e->setMaterial({{"kind", "unlit"}, {"color", {1, 1, 1}}});
    EXPECT_EQ(e->material()["kind"], "unlit");
}

TEST_F(ParticleEffectTest, AMalformedPropertyIsRefusedAndChangesNothing) {
    // Each entry has exactly one bad property, which the checks below rely on. The entries cover
    // wrong types, values out of range, reversed ranges, lists of the wrong length and unknown
    // names.
    const json bad[] = {
        {{"count", -1}},
        {{"count", 10001}},
        {{"count", 2.5}},
        {{"duration", -1}},
        {{"duration", "long"}},
        {{"loop", 1}},
        {{"lifetime", 0}},
        {{"lifetime", {2, 1}}},
        {{"lifetime", {1, 2, 3}}},
        {{"size", -0.1}},
        {{"sizeEnd", -1}},
        {{"color", {1, 0}}},
        {{"color", {1, 0, "red"}}},
        {{"shape", "torus"}},
        {{"material", "glass"}},
    };
    for (const json& props : bad) {
        json withGood = props;
        withGood["speed"] = 9; // read before or after the bad one, it must not stick
        ParticleEffect& e = make(json::object());
        // Freshly constructed settings, to compare the speed with whatever the default is.
        const ParticleEffect::Settings defaults;
        // Set by hand to a value that differs from the one given in the JSON, so an effect that
        // took over a bad count or reset itself to the defaults would be noticed, the latter as
        // long as the default isn't 3.
        e.settings.count = 3;
        const std::vector<std::string> problems = e.loadProps(withGood);
        ASSERT_EQ(problems.size(), 1u) << props.dump();
        // The message must hold the property's path, such as "/count". props has a single key, so
        // the first one is the bad one.
        EXPECT_NE(problems[0].find("/" + props.items().begin().key()), std::string::npos) << problems[0];
        EXPECT_EQ(e.settings.count, 3) << props.dump();
        EXPECT_EQ(e.settings.speed, defaults.speed) << props.dump();
        engine().scene().destroyImmediate(e.gameObject());
    }

    // Through a template the load reports the file and the behaviour's place in it.
    ParticleEffect::registerBehaviour();
    // Parsing the template succeeds although the shape is wrong: properties are checked only when
    // the behaviour is created.
    auto parsed = engine::Template::fromJson(
        {{"name", "fx"}, {"behaviours", {{{"type", "ParticleEffect"}, {"shape", "torus"}}}}}, "fx.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    (void)scene().instantiate(*parsed.value);
    // Instantiating has no error to return here, so the problem goes to the log, with the file
    // name and the path down to the property; the 0 is the behaviour's index in the array.
    EXPECT_TRUE(logged("fx.json: /behaviours/0/shape: expected one of"))
        << ::testing::PrintToString(logLines());
}

} // namespace
