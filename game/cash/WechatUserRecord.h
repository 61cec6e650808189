// The stored messaging-app user record ("wechat_userinfo"): the JSON text the SDK's user-info
// call returned, kept so that a later withdrawal skips the login. It holds the access token, a
// credential, so it lives in the engine's credential store (the desktop's protected storage)
// and never in the preferences or a log line. Where no protected storage answers, it is kept for
// this run only and the player logs in again at the next start.
//
// An older build kept the record in the preferences in the clear; MoveFromPreferences() takes
// it from there once at start-up.
#pragma once

#include <string>
#include <string_view>

namespace Tankorb {

class WechatUserRecord {
public:
    WechatUserRecord() = delete;

    // The key of the record, in the credential store and (by older builds) in the preferences.
    static constexpr const char* KEY = "wechat_userinfo";

    // The stored record, "" when the player has not logged in (or not in this run, without
    // protected storage).
    [[nodiscard]] static std::string Get();
    // Stores the record (an empty text removes it). True when it is kept beyond this run.
    static bool Set(std::string_view text);
    static void Delete();

    // Moves a record that an older build left in the preferences (under KEY through the store's
    // prefix, or bare) into the credential store, unless that already holds one, then deletes
    // the clear copies and writes the save file at once so no copy of them stays on disk. Without
    // protected storage the record is kept for this run only. Logs what it did, never the record.
    static void MoveFromPreferences();
};

} // namespace Tankorb
