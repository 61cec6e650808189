// Registers every behaviour type of the game with the engine's registry, so scene and template
// files can name them. Called once by the program and by test fixtures before scenes load.
#pragma once

namespace Tankorb {

void RegisterGameBehaviours();

} // namespace Tankorb
