/*
 * Turns one POST into one signed JSON answer. handle takes the mutex and passes the request to
 * handleLocked, which checks path and content type, decodes the body, reads the player's identity
 * and then runs the branch of the endpoint inside one store transaction. Each branch reads its
 * fields, compares the signature and only then touches the store. The error value of the finished
 * answer decides between commit and rollback, and handle adds the delay and truncation faults
 * last.
 */
#include "tools/cashserver/CashService.h"

#include "engine/core/Log.h"
#include "engine/net/Crypto.h"
#include "engine/util/Json.h"
#include "tools/cashserver/CashAmount.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace cashserver {

namespace {

using Json = nlohmann::ordered_json;

// A request that cannot be read: answered 400 with the text as `errmsg`.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Formats the current local time. The text is built from the length strftime returns, which is 0
// when the result does not fit the buffer; the longest format used here needs 19 characters.
std::string localTime(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, n);
}

// Returns text rather than a number because the configuration answer sends and signs the same
// string.
std::string unixSeconds() {
    using namespace std::chrono;
    return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// The returned reference points into request, which must outlive it. A member that is present but
// null is returned like any other and is refused by the type checks of the callers.
const nlohmann::json& field(const nlohmann::json& request, const char* name) {
    auto it = request.find(name);
    if (it == request.end()) {
        throw BadRequest(fmt::format("missing field \"{}\"", name));
    }
    return *it;
}

// An empty string passes; a caller that needs content has to check for it, as the withdrawal
// branch does for openid and accessToken.
std::string textField(const nlohmann::json& request, const char* name) {
    const nlohmann::json& v = field(request, name);
    if (!v.is_string()) {
        throw BadRequest(fmt::format("field \"{}\" must be a string", name));
    }
    return v.get<std::string>();
}

// An int of the wire: a JSON integer (not 3.0) within int32.
int64_t intField(const nlohmann::json& request, const char* name) {
    const nlohmann::json& v = field(request, name);
    // Unsigned values are compared as uint64_t before any signed read, since 18446744073709551615
    // would otherwise become -1 and pass. The second half therefore excludes unsigned values,
    // which the library also reports as integers.
    const bool fits = (v.is_number_unsigned() &&
                       v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) ||
                      (v.is_number_integer() && !v.is_number_unsigned() &&
                       v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) {
        throw BadRequest(fmt::format("field \"{}\" must be a whole number", name));
    }
    return v.get<int64_t>();
}

// For balances and counters, where 0 is valid. The tier type is read with intField instead,
// because configured types may be negative.
int64_t countField(const nlohmann::json& request, const char* name) {
    const int64_t v = intField(request, name);
    if (v < 0) {
        throw BadRequest(fmt::format("field \"{}\" must not be negative", name));
    }
    return v;
}

bool boolField(const nlohmann::json& request, const char* name) {
    const nlohmann::json& v = field(request, name);
    if (!v.is_boolean()) {
        throw BadRequest(fmt::format("field \"{}\" must be true or false", name));
    }
    return v.get<bool>();
}

// Every endpoint answer starts from this object, so "error" is always there when handleLocked
// reads it back to choose commit or rollback. The ordered JSON type keeps these three members in
// front of those added later.
Json answer(int error, std::string errmsg, std::string msg = {}) {
    Json a;
    a["error"] = error;
    a["errmsg"] = std::move(errmsg);
    a["msg"] = std::move(msg);
    return a;
}

// Works byte by byte, so a UTF-8 character becomes one %XX group per byte. The loop variable is
// unsigned because isalnum is undefined for negative values.
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit, the low four the second: '/' is 0x2F and
            // becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// One pass over the input, so the '&' of an inserted entity is not escaped again: "<&" becomes
// "&lt;&amp;".
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The identity of every request, and the first four parts of every signature.
struct Identity {
    PlayerKey key;
    std::string imei;
    // Both sides hash the same joined text, so this order is part of the protocol; a change here
    // makes every request signature mismatch.
    [[nodiscard]] std::string signPrefix() const { return key.lsn + key.appid + key.pid + imei; }
    // For log lines: the identifiers only (never a token).
    [[nodiscard]] std::string describe() const {
        return fmt::format("lsn={} appid={} pid={} imei={}", key.lsn, key.appid, key.pid, imei);
    }
};

// Keeps the order of the store, newest first. The tier type and the openid of a withdrawal are
// left out of the answer.
Json historyJson(const std::vector<StoredWithdrawal>& withdrawals) {
    Json list = Json::array();
    for (const StoredWithdrawal& w : withdrawals) {
        Json item;
        item["date"] = w.date;
        item["amount"] = CashAmount::yuanText(w.amountFen);
        item["desc"] = w.desc;
        list.push_back(std::move(item));
    }
    return list;
}

// What one endpoint made of a request.
struct Outcome {
    Json body;
    std::string logText; // appended to the request's log line
};

} // namespace

// Configuration, faults and base address do not change after construction, which is why helpPage
// and the end of handle read them without the mutex.
CashService::CashService(CashStore& store, CashServerConfig config, FaultOptions faults, std::string baseUrl)
    : store_(store), config_(std::move(config)), faults_(faults), baseUrl_(std::move(baseUrl)) {}

// handleLocked treats a path that passes here and has no branch of its own as a withdrawal, so a
// new endpoint needs an entry here and a branch there.
bool CashService::isEndpoint(std::string_view path) {
    return path == kAmountPath || path == kEventPath || path == kConfigPath || path == kWithdrawPath;
}

// The mutex is held only while the request is worked on. The delay is just noted in the reply for
// the caller to wait out, so a late answer does not hold up other requests. Both faults here also
// hit refusals such as 404 or 415.
ServiceReply CashService::handle(std::string_view path, std::string_view contentType, std::string_view body) {
    ServiceReply reply;
    {
        std::lock_guard lock(mutex_);
        reply = handleLocked(path, contentType, body);
    }
    reply.delayMs = faults_.delayMs;
    if (faults_.malformed && reply.body.size() >= 2) {
        // Cut inside the object: the closing brace is always lost, so the text never parses.
        reply.body.resize(reply.body.size() / 2);
    }
    return reply;
}

// Must be called with mutex_ held, since the store has a single connection and so a single open
// transaction. Status 200 also covers refusals by rule or signature; the "error" member tells them
// apart.
ServiceReply CashService::handleLocked(std::string_view path, std::string_view contentType,
                                       std::string_view body) {
    // Invalid UTF-8 is replaced while writing. The library's strict mode would throw its own
    // exception, which neither catch block below handles.
    auto finish = [](int status, const Json& a) {
        ServiceReply r;
        r.status = status;
        r.body = a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return r;
    };
    if (!isEndpoint(path)) {
        return finish(404, answer(kErrBadRequest, "no such endpoint"));
    }
    // "application/json" has 16 characters, so a suffix such as "; charset=utf-8" is accepted. The
    // comparison is case-sensitive.
    if (contentType.substr(0, 16) != "application/json") {
        engine::logf("POST {} refused: content type \"{}\"", path, contentType);
        return finish(415, answer(kErrBadRequest, "the content type must be application/json"));
    }

    // Declared outside the try block because the later log lines and catch blocks name the player.
    // The identity is complete before a transaction begins, so an unreadable one never reaches the
    // store.
    Identity id;
    nlohmann::json request;
    try {
        std::optional<std::string> decoded = engine::Crypto::base64Decode(body);
        if (!decoded) {
            throw BadRequest("the body is not Base64");
        }
        engine::JsonParse parsed = engine::parseJson(*decoded, path);
        if (!parsed.value) {
            throw BadRequest(parsed.error);
        }
        if (!parsed.value->is_object()) {
            throw BadRequest("the request must be a JSON object");
        }
        request = std::move(*parsed.value);
        id.key.pid = textField(request, "pid");
        id.key.lsn = textField(request, "lsn");
        id.key.appid = textField(request, "appid");
        id.imei = textField(request, "imei");
    } catch (const BadRequest& e) {
        engine::logf("POST {} refused: {}", path, e.what());
        return finish(400, answer(kErrBadRequest, e.what()));
    }

    const std::string today = localTime("%Y-%m-%d");
    const std::string& reqKey = config_.requestKey;
    const std::string& resKey = config_.responseKey;
    Outcome out;
    try {
        // Inside the try block, so a database that stays locked ends as a 500 answer. The rollback
        // in the catch block does nothing if no transaction was opened.
        store_.begin();
        if (path == kAmountPath) {
            const int64_t redBalance = countField(request, "redBalance");
            const int64_t videoNums = countField(request, "videoNums");
            const std::string sign = textField(request, "sign");
            out.logText = fmt::format("redBalance={} videoNums={}", redBalance, videoNums);
            // Numbers are hashed as plain decimal text with nothing between them: redBalance 3000
            // and videoNums 7 add "30007" after the identity, followed by the request key.
            if (sign != engine::Crypto::md5Hex(id.signPrefix() + std::to_string(redBalance) +
                                               std::to_string(videoNums) + reqKey)) {
                out.body = answer(kErrBadSignature, "sign mismatch");
            } else {
                const PlayerRecord player = store_.touchPlayer(id.key, id.imei, config_, today);
                // A limit of 0 means none. With a limit of 5000, a reported 6000 is stored and
                // answered as 5000, while 4000 stays as it is.
                const int64_t limited =
                    player.maxBalanceFen > 0 ? std::min(redBalance, player.maxBalanceFen) : redBalance;
                store_.setReport(id.key, limited, videoNums);
                out.body = answer(0, "");
                out.body["redBalance"] = limited;
                // A tampered answer raises the limit after it was signed.
                out.body["maxBalance"] =
                    faults_.badSignature ? player.maxBalanceFen * 10 + 100 : player.maxBalanceFen;
                // Signs the true limit even when the fault is on: a limit of 5000 then goes out as
                // 50100. The added 100 makes the values differ for a limit of 0 too.
                out.body["sign"] = engine::Crypto::md5Hex(id.signPrefix() + std::to_string(limited) +
                                                          std::to_string(player.maxBalanceFen) + resKey);
            }
        } else if (path == kEventPath) {
            const std::string eventId = textField(request, "eventId");
            const std::string eventValue = textField(request, "eventValue");
            const std::string sign = textField(request, "sign");
            out.logText = fmt::format("eventId={} eventValue={}", eventId, eventValue);
            if (sign != engine::Crypto::md5Hex(id.signPrefix() + eventId + eventValue + reqKey)) {
                out.body = answer(kErrBadSignature, "sign mismatch");
            } else {
                // Called for its effect: it creates the player's row if needed. Without that row
                // the goal update below would change nothing and report no error.
                store_.touchPlayer(id.key, id.imei, config_, today);
                store_.addEvent(id.key, eventId, eventValue, localTime("%Y-%m-%d %H:%M:%S"));
                // The event itself is stored on every post; the flag is simply set again if the
                // player had already reached the goal.
                if (eventId == "reachGoal") {
                    store_.setGoalReached(id.key);
                }
                out.body = answer(0, "");
            }
        } else if (path == kConfigPath) {
            const bool isNewUser = boolField(request, "isNewUser");
            const std::string sign = textField(request, "sign");
            out.logText = fmt::format("isNewUser={}", isNewUser);
            // The boolean enters the hash as the word "true" or "false", not as a digit.
            if (sign != engine::Crypto::md5Hex(id.signPrefix() + (isNewUser ? "true" : "false") + reqKey)) {
                out.body = answer(kErrBadSignature, "sign mismatch");
            } else {
                const PlayerRecord player = store_.touchPlayer(id.key, id.imei, config_, today);
                const std::string timestamp = unixSeconds();
                Json data;
                // A tampered answer changes the signed timestamp after it was signed.
                data["timestamp"] = faults_.badSignature ? timestamp + "0" : timestamp;
                data["loginDays"] = player.loginDays;
                // The appid comes from the request, so it is encoded before it goes into the
                // query; a '&' in it would otherwise start another parameter.
                data["descriptionUrl"] =
                    config_.descriptionUrl.empty()
                        ? baseUrl_ + std::string(kHelpPath) + "?appid=" + percentEncode(id.key.appid)
                        : config_.descriptionUrl;
                Json tiers = Json::array();
                for (const StoredTier& t : store_.tiers(id.key)) {
                    Json tier;
                    tier["type"] = t.type;
                    // The store holds fen, the answer carries a number in yuan: 30 goes out as
                    // 0.3.
                    tier["amount"] = static_cast<double>(t.amountFen) / 100.0;
                    tier["isComplete"] = t.complete;
                    tier["desc"] = t.desc;
                    tiers.push_back(std::move(tier));
                }
                data["withdrawActivity"] = std::move(tiers);
                data["withdrawHistory"] = historyJson(store_.withdrawals(id.key));
                // Hashes the unchanged timestamp. With the fault on, the field sent has one more
                // digit, 1700000000 becoming 17000000000, so the client's check fails.
                data["sign"] = engine::Crypto::md5Hex(id.signPrefix() + timestamp + resKey);
                out.body = answer(0, "");
                out.body["data"] = std::move(data);
            }
        } else {
            const std::string amount = textField(request, "amount");
            const std::string openid = textField(request, "openid");
            const std::string accessToken = textField(request, "accessToken");
            const int64_t type = intField(request, "type");
            const std::string package = textField(request, "package");
            const std::string sign = textField(request, "sign");
            // Filled before the signature check, so refused requests are logged with their fields
            // as well. Of the token only its presence is noted.
            out.logText = fmt::format("amount={} type={} openid={} package={} accessToken=({})", amount, type,
                                      openid, package, accessToken.empty() ? "empty" : "not logged");
            if (sign != engine::Crypto::md5Hex(id.signPrefix() + openid + accessToken + amount + reqKey)) {
                out.body = answer(kErrBadSignature, "sign mismatch");
            } else if (openid.empty() || accessToken.empty()) {
                // Answered before the player is touched, so this refusal creates no row and
                // carries no withdrawal history.
                out.body = answer(kErrNoWallet, "no wallet", "请先登录微信");
            } else {
                const PlayerRecord player = store_.touchPlayer(id.key, id.imei, config_, today);
                const std::vector<StoredTier> tiers = store_.tiers(id.key);
                // The match is by exact text: "30" finds the tier of 3000 fen, "30.0" finds none.
                auto tier = std::find_if(tiers.begin(), tiers.end(), [&](const StoredTier& t) {
                    return CashAmount::yuanText(t.amountFen) == amount;
                });
                if (tier == tiers.end()) {
                    out.body = answer(kErrUnknownTier, "no tier of this amount", "没有这个提现档位");
                } else if (tier->complete) {
                    out.body = answer(kErrTierPaid, "tier already paid out", "该档位已经提现过了");
                } else if (tier->type <= 0) {
                    out.body = answer(kErrTierClosed, "tier not withdrawable", "该档位暂不可提现");
                } else if (tier->type == 1 && !player.goalReached) {
                    out.body = answer(kErrGoalNotReached, "goal not reached", "解锁5号坦克后才可提现");
                } else if (tier->type >= 2 && player.maxBalanceFen > 0 &&
                           tier->amountFen > player.maxBalanceFen) {
                    // Goal tiers are not held to the limit. For the others the comparison is
                    // strict: with a limit of 5000 a tier of 5000 passes and one of 10000 is
                    // refused.
                    out.body = answer(kErrOverLimit, "amount over the balance limit", "余额不足");
                } else {
                    // The amount alone selects the tier. A differing type in the request is only
                    // noted in the log, and the stored type decides what follows.
                    if (type != tier->type) {
                        out.logText += fmt::format(" (tier type here {})", tier->type);
                    }
                    // The tier mark, the history row and the balance change belong to one
                    // transaction, so a failure in any of them undoes all three.
                    store_.setTierComplete(id.key, tier->position);
                    store_.addWithdrawal(id.key, {localTime("%Y-%m-%d %H:%M:%S"), tier->amountFen, tier->type,
                                                  tier->desc.empty() ? "微信提现" : tier->desc, openid});
                    // Only cash tiers reduce the balance, and never below zero: 5000 less 3000
                    // leaves 2000.
                    if (tier->type >= 3) {
                        store_.setBalance(id.key,
                                          std::max<int64_t>(0, player.redBalanceFen - tier->amountFen));
                    }
                    out.body = answer(0, "", "提现成功，请留意微信到账");
                }
                // Read inside the transaction, so the list already contains a withdrawal added
                // just above.
                out.body["withdrawHistory"] = historyJson(store_.withdrawals(id.key));
            }
        }
        // A refusal rolls back everything since begin, including the player row or login day that
        // touchPlayer wrote.
        const int error = out.body["error"].get<int>();
        if (error == 0 && faults_.error != 0) {
            // The injected error keeps the signed fields intact and stores nothing. Its player
            // text is gone too: a refusal must not read like the success it replaces.
            out.body["error"] = faults_.error;
            out.body["errmsg"] = fmt::format("injected error {}", faults_.error);
            if (out.body.contains("msg"))
                out.body["msg"] = "";
            store_.rollback();
        } else if (error == 0) {
            store_.commit();
        } else {
            store_.rollback();
        }
    } catch (const BadRequest& e) {
        // Field readers throw after begin, so the transaction has to be closed here or the next
        // begin would fail.
        store_.rollback();
        engine::logf("POST {} {} refused: {}", path, id.describe(), e.what());
        return finish(400, answer(kErrBadRequest, e.what()));
    } catch (const StoreError& e) {
        store_.rollback();
        engine::logf("POST {} {} failed: {}", path, id.describe(), e.what());
        return finish(500, answer(kErrStore, "database failure"));
    }
    engine::logf("POST {} {} {} -> error {}", path, id.describe(), out.logText, out.body["error"].get<int>());
    return finish(200, out.body);
}

// Lists the configured tiers, not those stored for a player. Descriptions are escaped because they
// are free text from the tiers file.
std::string CashService::helpPage() const {
    std::string rows;
    for (const TierConfig& t : config_.tiers) {
        rows += fmt::format("<li>{} 元{}{}</li>\n", CashAmount::yuanText(t.amountFen),
                            t.desc.empty() ? "" : "：", htmlEscape(t.desc));
    }
    return fmt::format("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>提现说明</title></head>\n"
                       "<body><h1>提现说明</h1>\n<p>每个档位只能提现一次，提现金额将转入微信零钱。</p>\n"
                       "<ul>\n{}</ul>\n</body></html>\n",
                       rows);
}

} // namespace cashserver
