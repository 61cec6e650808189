// One exchange with the cash server: sign the request, POST its JSON as Base64 text, read the
// plain-JSON answer and hand it to `act` (success with a valid signature) or `actFail`
// (the server's error, a bad signature, or a fresh answer with error 1 when anything went
// wrong: no connection, time-out, HTTP error status, an answer above MAX_ANSWER_BYTES, an
// unreadable answer, a callback that threw).
// Blocking, on the caller's thread, through the engine's HTTP client; both callbacks run before
// SendToServer returns. Never retries and never lets an exception out.
#pragma once

#include "game/cash/HongbaoRequest.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace Tankorb {

class HongbaoSender {
public:
    HongbaoSender() = delete;

    // The longest answer read, far above any real one (they are a few hundred bytes to a few
    // kilobytes); a longer one fails the exchange like an unreadable answer, before it is all
    // received.
    static constexpr size_t MAX_ANSWER_BYTES = size_t(1) << 20;
    // The most bytes of an answer written to the log; the rest is left out and its length given.
    static constexpr size_t LOG_PREFIX_BYTES = 2048;

    template <typename Resp>
    using Callback = std::function<void(const Resp&)>;

    // The test server is used only on a mobile platform, with the application's test flag
    // (GameCtrl::isTestEnabled) set and an SDK channel containing "hongbao". Always false in the
    // desktop program, which is not a mobile platform.
    [[nodiscard]] static bool isTest();
    // The chosen server's base address from GameSettings (cashServerTest or
    // cashServerProduction).
    [[nodiscard]] static std::string serverBase();

    // Performs one exchange of `request` (any of the four kinds; its Response type is the
    // answer's). `act` and `actFail` may be empty. `timeout` in milliseconds bounds the whole
    // HTTP exchange (values below 1 count as 1). Exactly one of them is called, except when
    // `act` itself throws: then `actFail` follows it once, with a fresh answer of error 1.
    template <typename Req>
    static void SendToServer(Req& request, Callback<typename Req::Response> act,
                             Callback<typename Req::Response> actFail, int timeout);

private:
    // An answer that cannot be read (broken JSON, a member of the wrong kind).
    class AnswerError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    enum class Outcome { ServerError, Done, BadSignature };

    // The kind-specific parts of one exchange.
    struct Steps {
        // Parses the answer text and calls act or actFail; may throw.
        std::function<void(const std::string& text)> handleAnswer;
        // Calls actFail with a fresh answer of error 1.
        std::function<void()> failFresh;
    };
    static void exchange(HongbaoRequest& request, int timeout, const Steps& steps);
    static void logOutcome(Outcome outcome);
};

template <typename Req>
void HongbaoSender::SendToServer(Req& request, Callback<typename Req::Response> act,
                                 Callback<typename Req::Response> actFail, int timeout) {
    using Resp = typename Req::Response;
    Steps steps;
    steps.handleAnswer = [&](const std::string& text) {
        Resp response;
        if (std::string problem = response.Parse(text); !problem.empty())
            throw AnswerError(problem);
        if (response.error != 0) {
            logOutcome(Outcome::ServerError);
            if (actFail)
                actFail(response);
        } else if (response.isSignValid(request)) {
            logOutcome(Outcome::Done);
            if (act)
                act(response);
        } else {
            logOutcome(Outcome::BadSignature);
            if (actFail)
                actFail(response);
        }
    };
    steps.failFresh = [&] {
        Resp fresh;
        fresh.error = 1;
        if (actFail)
            actFail(fresh);
    };
    exchange(request, timeout, steps);
}

} // namespace Tankorb
