// The protocol side of the cash server: one POST body in, one answer out. It decodes the Base64
// body, reads the JSON request, checks the request signature with the request key, applies the
// request to the store in one transaction and signs its answer with the response key. Faults can be
// injected for tests of the client. Thread-safe: requests are handled one at a time.
#pragma once

#include "tools/cashserver/CashServerConfig.h"
#include "tools/cashserver/CashStore.h"

#include <mutex>
#include <string>
#include <string_view>

namespace cashserver {

// Faults applied to every answer of the four endpoints.
struct FaultOptions {
    int delayMs = 0;           // answer this late
    bool badSignature = false; // answer fields that do not match their signature
    int error = 0;             // answer this `error` (valid signature, nothing stored)
    bool malformed = false;    // answer a truncated JSON text
};

struct ServiceReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    int delayMs = 0; // to wait before sending
};

// The `error` values of the answers. 0 is success.
enum ServiceError : int {
    kErrBadRequest = 1,     // undecodable body or a missing or mistyped field (HTTP 400)
    kErrBadSignature = 2,   // the request's sign does not match
    kErrUnknownTier = 3,    // no tier of that amount
    kErrTierPaid = 4,       // the tier was already paid out
    kErrTierClosed = 5,     // a tier of type 0 or less
    kErrOverLimit = 6,      // the amount exceeds the player's balance limit
    kErrGoalNotReached = 7, // a goal tier before "reachGoal" was posted
    kErrNoWallet = 8,       // no openid or access token
    kErrStore = 9,          // the database failed (HTTP 500)
};

class CashService {
public:
    static constexpr std::string_view kAmountPath = "/diamondtotalpoint/v4";
    static constexpr std::string_view kEventPath = "/eventpostpoint/v1";
    static constexpr std::string_view kConfigPath = "/redpackDraw/v1";
    static constexpr std::string_view kWithdrawPath = "/redpackwithdraw/v1";
    static constexpr std::string_view kHelpPath = "/tx/txsm.html";
    // Answered with the server's clock in the "Date" header (GET).
    static constexpr std::string_view kTimePath = "/getTime";

    // Does not own `store`; it must outlive the service. `baseUrl` ("http://host:port") is where
    // the server's own help page is reached.
    CashService(CashStore& store, CashServerConfig config, FaultOptions faults, std::string baseUrl);
    CashService(const CashService&) = delete;
    CashService& operator=(const CashService&) = delete;

    // Whether `path` is one of the four endpoints.
    [[nodiscard]] static bool isEndpoint(std::string_view path);
    // One POST to one of the four endpoints.
    [[nodiscard]] ServiceReply handle(std::string_view path, std::string_view contentType,
                                      std::string_view body);
    // The withdrawal help page (HTML) of the configured tiers.
    [[nodiscard]] std::string helpPage() const;

private:
    ServiceReply handleLocked(std::string_view path, std::string_view contentType, std::string_view body);

    CashStore& store_;
    CashServerConfig config_;
    FaultOptions faults_;
    std::string baseUrl_;
    std::mutex mutex_;
};

} // namespace cashserver
