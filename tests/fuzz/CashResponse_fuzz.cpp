// Arbitrary bytes as the cash server's answer text, read by each kind's response parsing (the
// same Parse that HongbaoSender uses) and by the user-record parsing: no crash and no exception
// escapes; a readable answer can be checked against a request and written back, and what is
// written reads back to the same record.
#include "game/cash/AmountRequest.h"
#include "game/cash/EventRequest.h"
#include "game/cash/TixianConfigRequest.h"
#include "game/cash/TixianRequest.h"
#include "game/cash/WechatUserInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace Tankorb;

namespace {

void check(bool ok, const char* what, std::string_view input) {
    if (ok)
        return;
    std::fprintf(stderr, "CashResponse fuzz: %s for input \"%.*s\"\n", what, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}

template <typename Req>
void feed(std::string_view text) {
    using Resp = typename Req::Response;
    Resp response;
    std::string problem;
    try {
        problem = response.Parse(text);
    } catch (...) {
        check(false, "Parse threw", text);
    }
    if (!problem.empty())
        return;
    Req request;
    try {
        (void)response.isSignValid(request);
    } catch (const std::runtime_error&) {
        // Only an answer without what the check needs (a configuration without data) may throw.
    }
    const std::string written =
        response.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Resp again;
    check(again.Parse(written).empty(), "written answer does not read back", text);
    check(again.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == written,
          "written answer reads back differently", text);
}

void feedAll(std::string_view text) {
    feed<AmountRequest>(text);
    feed<EventRequest>(text);
    feed<TixianConfigRequest>(text);
    feed<TixianRequest>(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    feedAll(text);
    // Random bytes seldom form an object, so the input is also tried inside the members that
    // hold nested records, to reach their readers.
    const std::string input(text);
    for (const std::string& shell :
         {R"({"error":0,"data":)" + input + "}", R"({"data":{"withdrawActivity":[)" + input + "]}}",
          R"({"withdrawHistory":[)" + input + "]}", R"({"error":0,"redBalance":)" + input + "}"})
        feedAll(shell);
    Tankorb::WechatUserInfo info;
    try {
        (void)info.Parse(text);
    } catch (...) {
        check(false, "WechatUserInfo::Parse threw", text);
    }
    return 0;
}
