/*
 * Marks the tutorial as seen, either through the running game's store or directly in a preferences
 * file.
 */
#include "support/TutorialState.h"

#include "engine/prefs/Preferences.h"
#include "game/store/GameData.h"
#include "game/tutorial/PlayerGuide.h"

namespace testsupport {

std::vector<std::string> TutorialKeys() {
    std::vector<std::string> keys;
    // Ids start at 1 and include GUID_COUNT itself.
    for (int id = 1; id <= Tankorb::PlayerGuide::GUID_COUNT; ++id)
        keys.push_back(std::string(Tankorb::GameData::DATA_NAME_PREF) + Tankorb::PlayerGuide::KeyOf(id));
    return keys;
}

void PassTutorial() {
    for (int id = 1; id <= Tankorb::PlayerGuide::GUID_COUNT; ++id)
        Tankorb::GameData::SetBool(Tankorb::PlayerGuide::KeyOf(id), true);
    // Has to follow the writes, so that the next read finds them.
    Tankorb::PlayerGuide::Reset();
}

void PassTutorial(engine::Preferences& save) {
    // These keys already carry the prefix, since GameData is bypassed here.
    for (const std::string& key : TutorialKeys())
        save.setInt(key, 1);
}

} // namespace testsupport
