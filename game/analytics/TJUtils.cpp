/*
 * Logs each event first and then forwards it to the platform's analytics object, if there is one.
 * Because the log line comes before the lookup, events can be followed in the log even where no
 * SDK is present.
 */
#include "game/analytics/TJUtils.h"

#include "engine/core/Log.h"
#include "game/sdk/TjManager.h"

namespace Tankorb {
namespace {
// Looked up again for each event and never cached, so a manager that appears later is used from
// then on.
Qs::TjBase* platform() {
    Qs::TjManager* manager = Qs::TjManager::Instance();
    return manager ? manager->Interface() : nullptr;
}

void logEvent(std::string_view eventId) {
    engine::logf("TJManager: 打点{} <<<<<<<< ", eventId);
}
} // namespace

void TJUtils::TJCustomEvent(std::string_view eventId, std::string_view label) {
    // The log form and the SDK overload are chosen together here, so the log shows which call was
    // made.
    if (label.empty()) {
        logEvent(eventId);
        if (Qs::TjBase* tj = platform())
            tj->TJCustomEvent(eventId);
        return;
    }
    engine::logf("TJManager: 打点{} <<<<<<<<- {}", eventId, label);
    if (Qs::TjBase* tj = platform())
        tj->TJCustomEvent(eventId, label);
}

void TJUtils::TJCustomEvent(std::string_view eventId, const std::map<std::string, std::string>& values) {
    engine::logf("TJManager: 打点{} <<<<<<<<-- ", eventId);
    if (Qs::TjBase* tj = platform())
        tj->TJCustomEvent(eventId, values);
}

void TJUtils::StartLevel(std::string_view level) {
    logEvent(level);
    if (Qs::TjBase* tj = platform())
        tj->StartLevel(level);
}

void TJUtils::FinishLevel(std::string_view level, std::string_view score) {
    // The score goes to the SDK but not into the log, here and in FailLevel.
    logEvent(level);
    if (Qs::TjBase* tj = platform())
        tj->FinishLevel(level, score);
}

void TJUtils::FailLevel(std::string_view level, std::string_view score) {
    logEvent(level);
    if (Qs::TjBase* tj = platform())
        tj->FailLevel(level, score);
}

} // namespace Tankorb
