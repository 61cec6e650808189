// Secrets by key (credentials such as a login token), kept in the desktop's protected storage:
// the Secret Service (gnome-keyring, KWallet, ...) over D-Bus, through libsecret. The service
// encrypts them at rest and hands them only to this desktop user's session.
//
// A store starts in memory only: a secret set then is kept for the run and forgotten at exit.
// openSecretService() connects to the service; from then on secrets are read from and written to
// it. Where no service answers (no D-Bus session, no service on it, a locked keyring that cannot
// be unlocked), the store stays in memory only: a secret is never written anywhere in the clear.
// Neither this class nor its errors ever log or quote a secret's value.
//
// Each secret is filed under three attributes: the application, a profile (the save folder, so
// two players' save folders on one desktop do not share a login) and the key. Calls to the
// service block the calling thread for the length of one D-Bus round trip; values read are
// cached for the run.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    CredentialStore();
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    struct OpenResult {
        bool ok = false;
        std::string error; // why the service is not used (no secret in it)
    };
    // Connects to the Secret Service of the session bus. A session bus is used only when one is
    // announced (DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus): the store never
    // starts a bus of its own. On failure the store stays (or becomes) memory only and keeps
    // what it holds. `application` and `profile` must not be empty.
    [[nodiscard]] OpenResult openSecretService(std::string_view application, std::string_view profile);
    // Whether secrets go to the protected storage (else they live for this run only).
    [[nodiscard]] bool isProtected() const { return connected_; }

    // The secret under `key`, "" when none is stored (or it could not be read: logged).
    [[nodiscard]] std::string get(std::string_view key);

    // Where set() put a secret.
    enum class Kept {
        Protected, // in the protected storage: it survives the run
        RunOnly,   // in memory only: gone at exit
    };
    // Stores `value` under `key` (an empty value removes the key). When the protected storage
    // refuses it (logged, without the value), it is kept for the run only.
    Kept set(std::string_view key, std::string_view value);
    // Removes the key from memory and from the protected storage.
    void remove(std::string_view key);

    // Forgets every secret held in memory (not those in the protected storage) and goes back to
    // memory only.
    void close();

private:
    // Looks the key up in the service; false when the lookup failed (logged).
    bool lookup(std::string_view key, std::string& value) const;

    bool connected_ = false;
    std::string application_;
    std::string profile_;
    // What this run knows: values read from the service or set; for a run-only store, the only
    // copy.
    std::map<std::string, std::string, std::less<>> cache_;
};

} // namespace engine
