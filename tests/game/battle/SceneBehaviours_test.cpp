// RegisterSceneBehaviours: every scene behaviour a template may name can be made by name, and a
// second registration changes nothing.
#include "game/battle/SceneBehaviours.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/BehaviourRegistry.h"
#include "game/battle/Movement.h"
#include "game/battle/ShadowProjector.h"
#include "game/battle/TurnAround.h"
#include "game/battle/TurnRound.h"
#include "support/EngineFixture.h"

namespace {

// Removes five names from the static behaviour registry, then registers and creates them in two
// rounds. The first round shows that registration itself supplies the names, the second that
// repeating it leaves each one creating the right class.
class SceneBehavioursTest : public testsupport::EngineFixture {};

// False both for a null result and for an object of another class, since dynamic_cast yields null
// in either case.
template <typename T>
bool makes(const char* name) {
    auto b = engine::BehaviourRegistry::create(name);
    return dynamic_cast<T*>(b.get()) != nullptr;
}

TEST_F(SceneBehavioursTest, RegistersEveryNameTemplatesUse) {
    // Names left by an earlier registration in the same process would let the first round pass
    // without the call under test.
    for (const char* name : {"Movement", "TurnRound", "TurnAround", "ShadowProjector", "ParticleEffect"})
        engine::BehaviourRegistry::remove(name);
    for (int round = 0; round < 2; ++round) {
        Tankorb::RegisterSceneBehaviours();
        EXPECT_TRUE(makes<Tankorb::Movement>("Movement"));
        EXPECT_TRUE(makes<Tankorb::TurnRound>("TurnRound"));
        EXPECT_TRUE(makes<Tankorb::TurnAround>("TurnAround"));
        EXPECT_TRUE(makes<Tankorb::ShadowProjector>("ShadowProjector"));
        EXPECT_TRUE(makes<engine::ParticleEffect>("ParticleEffect"));
    }
}

} // namespace
