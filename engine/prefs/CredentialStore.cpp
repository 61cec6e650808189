#include "engine/prefs/CredentialStore.h"

#include "engine/core/Log.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace engine {

namespace {

// The schema of the game's secrets. Built at run time: the C struct has reserved members that an
// aggregate initialiser would have to spell out.
const SecretSchema* credentialStoreSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s;
        std::memset(&s, 0, sizeof s);
        s.name = "org.tankorb.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[3] = {nullptr, static_cast<SecretSchemaAttributeType>(0)};
        return s;
    }();
    return &schema;
}

// The error's message, then frees it. Messages of the Secret Service name the operation and the
// object path, never the secret.
std::string credentialStoreTakeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

// Whether a session bus is announced. GLib would otherwise try to start one (dbus-launch's
// autolaunch), leaving a bus daemon behind that nobody asked for.
bool credentialStoreSessionBusAnnounced() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        const std::string socket = std::string(runtime) + "/bus";
        return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    return false;
}

} // namespace

CredentialStore::CredentialStore() = default;
CredentialStore::~CredentialStore() = default;

CredentialStore::OpenResult CredentialStore::openSecretService(std::string_view application,
                                                               std::string_view profile) {
    connected_ = false;
    if (application.empty() || profile.empty())
        return {false, "the application and the profile of the secrets must be named"};
    if (!credentialStoreSessionBusAnnounced())
        return {false, "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set)"};
    GError* error = nullptr;
    // Opening a session makes the service answer now (activating it when it is not running), so
    // that a missing service shows here and not at the first secret.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
        return {false, "no Secret Service: " + credentialStoreTakeError(error)};
    g_object_unref(service);
    application_ = application;
    profile_ = profile;
    connected_ = true;
    // Values known from a run-only time are not carried into the service: they were set while
    // the player could be told they would not be kept.
    cache_.clear();
    return {true, {}};
}

bool CredentialStore::lookup(std::string_view key, std::string& value) const {
    const std::string k(key);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(credentialStoreSchema(), nullptr, &error, "application",
                                               application_.c_str(), "profile", profile_.c_str(), "key",
                                               k.c_str(), nullptr);
    if (error) {
        logf("CredentialStore: cannot read \"{}\": {}", k, credentialStoreTakeError(error));
        if (found)
            secret_password_free(found);
        return false;
    }
    value = found ? found : "";
    if (found)
        secret_password_free(found);
    return true;
}

std::string CredentialStore::get(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    if (!connected_)
        return {};
    std::string value;
    if (!lookup(key, value))
        return {};
    cache_.emplace(std::string(key), value);
    return value;
}

CredentialStore::Kept CredentialStore::set(std::string_view key, std::string_view value) {
    if (value.empty()) {
        remove(key);
        return connected_ ? Kept::Protected : Kept::RunOnly;
    }
    cache_.insert_or_assign(std::string(key), std::string(value));
    if (!connected_)
        return Kept::RunOnly;
    const std::string k(key);
    const std::string v(value);
    const std::string label = application_ + " " + k;
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        credentialStoreSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(), nullptr, &error,
        "application", application_.c_str(), "profile", profile_.c_str(), "key", k.c_str(), nullptr);
    if (!stored || error) {
        logf("CredentialStore: cannot store \"{}\", kept for this run only: {}", k,
             credentialStoreTakeError(error));
        return Kept::RunOnly;
    }
    return Kept::Protected;
}

void CredentialStore::remove(std::string_view key) {
    cache_.erase(std::string(key));
    if (!connected_)
        return;
    // A later get() must not read the service's copy if the clear fails: remember the absence.
    cache_.emplace(std::string(key), std::string());
    const std::string k(key);
    GError* error = nullptr;
    secret_password_clear_sync(credentialStoreSchema(), nullptr, &error, "application", application_.c_str(),
                               "profile", profile_.c_str(), "key", k.c_str(), nullptr);
    if (error)
        logf("CredentialStore: cannot remove \"{}\": {}", k, credentialStoreTakeError(error));
}

void CredentialStore::close() {
    cache_.clear();
    connected_ = false;
    application_.clear();
    profile_.clear();
}

} // namespace engine
