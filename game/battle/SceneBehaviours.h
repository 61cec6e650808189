// Registers the scene behaviours that templates and scene files name: "Movement", "TurnRound",
// "TurnAround", "ShadowProjector" and the engine's "ParticleEffect". Called once at start-up,
// before any template is read; calling it again changes nothing.
#pragma once

namespace Tankorb {

void RegisterSceneBehaviours();

} // namespace Tankorb
