// The game's facade over the SDK's analytics: every call logs "TJManager: 打点" + the event id
// and the form of the event, then goes straight to TjManager's platform implementation:
//   " <<<<<<<< "            an event id alone (also the level start, finish and failure)
//   " <<<<<<<<- " + label   an event with a label
//   " <<<<<<<<-- "          an event with a map of values
// Nothing comes back; without an SDK the events are only logged.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Tankorb {

class TJUtils {
public:
    TJUtils() = delete;

    // Without the label when it is empty.
    static void TJCustomEvent(std::string_view eventId, std::string_view label = {});
    static void TJCustomEvent(std::string_view eventId, const std::map<std::string, std::string>& values);
    static void StartLevel(std::string_view level);
    // An absent score is sent as "".
    static void FinishLevel(std::string_view level, std::string_view score = {});
    static void FailLevel(std::string_view level, std::string_view score = {});
};

} // namespace Tankorb
