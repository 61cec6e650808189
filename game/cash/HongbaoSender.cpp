#include "game/cash/HongbaoSender.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Engine.h"
#include "game/cash/Encoder.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/sdk/PlatformUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <fmt/format.h>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Tankorb {
namespace {

// Only a phone build may talk to the test server; this is decided when the program is built.
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr bool kMobilePlatform = true;
#else
constexpr bool kMobilePlatform = false;
#endif

// A failed HTTP exchange: no connection, time-out or an HTTP error status.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string typeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// The text with every occurrence of each secret replaced by "***".
std::string hidden(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty())
            continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

// The log of a failed exchange: the error's full text (its type and message), then its message.
void logFailure(const std::string& fullText, const std::string& message,
                const std::vector<std::string>& secrets) {
    engine::log(hidden("写入数据失败" + fullText, secrets));
    engine::log(hidden(message, secrets));
}

// The text as logged: whole when short, else its first LOG_PREFIX_BYTES (cut back to the start of
// a UTF-8 character) followed by the whole length.
std::string logCopy(const std::string& text) {
    if (text.size() <= HongbaoSender::LOG_PREFIX_BYTES)
        return text;
    size_t end = HongbaoSender::LOG_PREFIX_BYTES;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // a continuation byte: the character began before
    return fmt::format("{}... ({} bytes in all)", text.substr(0, end), text.size());
}

engine::HttpResponse post(const std::string& url, const std::string& body, int timeout) {
    if (!engine::Engine::exists())
        throw HttpError("no engine to send the request " + url);
    engine::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body; // libcurl sends the Content-Length of the body
    req.timeoutMs = std::max(timeout, 1);
    req.maxBodyBytes = HongbaoSender::MAX_ANSWER_BYTES;
    return engine::Engine::get().http().request(req);
}

} // namespace

bool HongbaoSender::isTest() {
    if (!kMobilePlatform || !GameCtrl::isTestEnabled)
        return false;
    return PlatformUtils::GetChannel().find("hongbao") != std::string::npos;
}

std::string HongbaoSender::serverBase() {
    const GameSettings& settings = GameSettings::current();
    return isTest() ? settings.cashServerTest : settings.cashServerProduction;
}

void HongbaoSender::logOutcome(Outcome outcome) {
    switch (outcome) {
    case Outcome::ServerError:
        engine::log("发送的数据接收到了响应: 错误");
        break;
    case Outcome::Done:
        engine::log("发送的数据接收到了响应: 处理完成");
        break;
    case Outcome::BadSignature:
        engine::log("发送的数据接收到了响应: 校验错误");
        break;
    }
}

void HongbaoSender::exchange(HongbaoRequest& request, int timeout, const Steps& steps) {
    std::vector<std::string> secrets;
    try {
        request.CalcSign();
        secrets = request.secretValues();
        // The log copy hides credentials and never fails on odd bytes; the wire copy is strict,
        // since a request that cannot be written exactly must not be sent.
        engine::log(
            hidden(request.ToLogJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                   secrets));
        const std::string json = request.ToJson().dump();
        const std::string body = Encoder::EncodeBase64(json, "UTF-8");

        const std::string url = request.url();
        engine::log(hidden("SendToServer " + url, secrets));
        engine::HttpResponse response = post(url, body, timeout);
        if (!response.ok) {
            throw HttpError(response.timedOut   ? "the request timed out: " + response.error
                            : response.tooLarge ? "the answer is too large: " + response.error
                                                : "no answer: " + response.error);
        }
        engine::log("写入数据");
        if (response.status >= 400)
            throw HttpError(fmt::format("the server answered HTTP status {}", response.status));
        engine::log("发送的数据接收到了响应");
        engine::log(hidden("发送的数据接收到了响应: " + logCopy(response.body), secrets));
        steps.handleAnswer(response.body);
    } catch (const std::exception& e) {
        logFailure(typeName(e) + ": " + e.what(), e.what(), secrets);
        try {
            steps.failFresh();
        } catch (const std::exception& again) {
            engine::log(hidden(std::string("HongbaoSender actFail failed: ") + again.what(), secrets));
        } catch (...) {
            engine::log("HongbaoSender actFail failed");
        }
    } catch (...) {
        logFailure("unknown error", "unknown error", secrets);
        try {
            steps.failFresh();
        } catch (...) {
            engine::log("HongbaoSender actFail failed");
        }
    }
}

} // namespace Tankorb
