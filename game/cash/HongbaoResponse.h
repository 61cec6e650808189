// The base of the four cash-server answers, generic over the request kind T whose answer it
// is: the server's error code and texts, the parsing of answer text (plain JSON, read by field
// name) and the signature check against the request that was sent. The response-signing key is
// a build setting (GameSettings::cashResponseKey), never a field.
#pragma once

#include "game/cash/CashJson.h"
#include "game/core/GameSettings.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Tankorb {

template <typename T>
class HongbaoResponse {
public:
    virtual ~HongbaoResponse() = default;

    int error = 0;      // 0 means success
    std::string errmsg; // the server's error text
    std::string msg;    // the server's message to the player

    // The response-signing key in force (a setting; default "hpyg571").
    [[nodiscard]] static std::string resMd5Key() { return GameSettings::current().cashResponseKey; }

    // Whether the answer's signature matches `req`, the request that was sent. May throw when
    // the answer lacks what the check needs (TixianConfigResponse without data).
    [[nodiscard]] virtual bool isSignValid(const T& req) const = 0;

    // Reads answer text into this record: "" on success, else the error ("cash response:1:5:
    // ...", or the member of the wrong kind). Fields the text does not name keep their values.
    // Never throws. On error the record may be partly filled; callers discard it.
    [[nodiscard]] std::string Parse(std::string_view text) {
        try {
            nlohmann::json j = CashJson::ParseObject(text, "cash response");
            ReadFields(j);
            return {};
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown error while reading the cash response";
        }
    }

    // Reads the members of an object by name; throws CashJson::Error on a member of the wrong
    // kind. The kind's override reads the base fields first.
    virtual void ReadFields(const nlohmann::json& j) {
        CashJson::Read(j, "error", error);
        CashJson::Read(j, "errmsg", errmsg);
        CashJson::Read(j, "msg", msg);
    }

    // Every field in declaration order (what a server writes).
    [[nodiscard]] virtual nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json j;
        j["error"] = error;
        j["errmsg"] = errmsg;
        j["msg"] = msg;
        return j;
    }

protected:
    HongbaoResponse() = default;
    HongbaoResponse(const HongbaoResponse&) = default;
    HongbaoResponse& operator=(const HongbaoResponse&) = default;
};

} // namespace Tankorb
