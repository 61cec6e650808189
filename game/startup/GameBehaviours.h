// Registers every behaviour type of the game with the engine's registry, so scene and template
// files can name them, and installs the start-up unit's hooks (GameStartup::Install), so that the
// first scene's controller starts the whole game. Called once by the program and by test fixtures
// before scenes load (again after a reset of the process-wide state, which empties the hooks).
#pragma once

namespace Tankorb {

void RegisterGameBehaviours();

} // namespace Tankorb
