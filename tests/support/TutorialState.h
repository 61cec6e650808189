// The tutorial's progress for tests that are about something else: a player who has seen every
// step, so no overlay covers the screens they tap.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Preferences;
}

namespace testsupport {

// Marks every tutorial step done in the store and makes the tutorial read it again.
void PassTutorial();
// The same in a save file opened outside the game (the caller flushes it).
void PassTutorial(engine::Preferences& save);
// The store keys (with the store's prefix) of every tutorial step.
[[nodiscard]] std::vector<std::string> TutorialKeys();

} // namespace testsupport
