#include "game/cash/WechatUserRecord.h"

#include "engine/core/Log.h"
#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "game/store/GameData.h"

#include <string>

namespace Tankorb {

std::string WechatUserRecord::Get() {
    return engine::Engine::get().credentials().get(KEY);
}

bool WechatUserRecord::Set(std::string_view text) {
    return engine::Engine::get().credentials().set(KEY, text) == engine::CredentialStore::Kept::Protected;
}

void WechatUserRecord::Delete() {
    engine::Engine::get().credentials().remove(KEY);
}

void WechatUserRecord::MoveFromPreferences() {
    engine::Preferences& prefs = engine::Engine::get().prefs();
    const std::string prefixed = std::string(GameData::DATA_NAME_PREF) + KEY;
    std::string clear;
    bool found = false;
    for (const std::string& key : {prefixed, std::string(KEY)}) {
        if (!prefs.hasKey(key))
            continue;
        found = true;
        if (clear.empty())
            clear = prefs.getString(key);
        prefs.deleteKey(key);
    }
    if (!found)
        return;
    if (!clear.empty() && Get().empty()) {
        const bool kept = Set(clear);
        engine::log(kept ? "wechat_userinfo moved from the save file into protected storage"
                         : "wechat_userinfo taken from the save file for this run only (no protected storage)");
    } else {
        engine::log("wechat_userinfo: the save file's old copy removed");
    }
    // The clear copy goes from the file now, not at the next periodic save, and the journal is
    // folded into the file so that no page of it keeps the old text.
    if (!prefs.flush() || !prefs.checkpoint())
        engine::log("wechat_userinfo: the save file could not be written; its old copy goes at the next save");
}

} // namespace Tankorb
