// TJUtils: which Java call and which log form each analytics operation uses.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "game/analytics/TJUtils.h"
#include "game/sdk/TjManager.h"

#include <functional>
#include <string>
#include <vector>

using Tankorb::TJUtils;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

// Each table row runs one TJUtils operation and pins both results, a single Java call and a single
// log line. The call list and the log are emptied before each row, so nothing from the setup or an
// earlier row is counted. The second test installs no bridge and looks only for the log line.
class TJUtilsTest : public testsupport::EngineFixture {};

struct Case {
    const char* operation;
    std::function<void()> run;
    Call expected;
    // Only the beginning of the line: the finish and fail rows stop after the level's name, and
    // whatever follows is left open.
    std::string logLine;
};

TEST_F(TJUtilsTest, EachOperationMakesItsJavaCallAndLogsItsForm) {
    // The map row's lambda holds this by reference, so it must live as long as the table.
    const Qs::JavaStringMap values{{"level_finish", "success"}, {"prop_num", "2"}};
    // An empty label is dropped, giving the same one-argument call as no label, whereas a missing
    // score is sent as an empty second argument. In the log a label adds one dash after the arrows
    // and a map adds two.
    const std::vector<Case> cases{
        {"event alone",
         [] { TJUtils::TJCustomEvent("3rd_login"); },
         {"TJCustomEvent", Returns::Void, {std::string("3rd_login")}},
         "TJManager: 打点3rd_login <<<<<<<< "},
        {"empty label",
         [] { TJUtils::TJCustomEvent("onVideoShow", ""); },
         {"TJCustomEvent", Returns::Void, {std::string("onVideoShow")}},
         "TJManager: 打点onVideoShow <<<<<<<< "},
        {"label",
         [] { TJUtils::TJCustomEvent("onVideoShow", "kwib_AD_dj"); },
         {"TJCustomEvent", Returns::Void, {std::string("onVideoShow"), std::string("kwib_AD_dj")}},
         "TJManager: 打点onVideoShow <<<<<<<<- kwib_AD_dj"},
        {"map",
         [&values] { TJUtils::TJCustomEvent("1007", values); },
         {"TJCustomEvent", Returns::Void, {std::string("1007"), values}},
         "TJManager: 打点1007 <<<<<<<<-- "},
        {"start",
         [] { TJUtils::StartLevel("kwib3_2"); },
         {"startLevel", Returns::Void, {std::string("kwib3_2")}},
         "TJManager: 打点kwib3_2 <<<<<<<< "},
        {"finish",
         [] { TJUtils::FinishLevel("kwib3_2", "120"); },
         {"finishLevel", Returns::Void, {std::string("kwib3_2"), std::string("120")}},
         "TJManager: 打点kwib3_2"},
        {"finish without score",
         [] { TJUtils::FinishLevel("kwib3_2"); },
         {"finishLevel", Returns::Void, {std::string("kwib3_2"), std::string("")}},
         "TJManager: 打点kwib3_2"},
        {"fail without score",
         [] { TJUtils::FailLevel("kwib1_5"); },
         {"failLevel", Returns::Void, {std::string("kwib1_5"), std::string("")}},
         "TJManager: 打点kwib1_5"},
    };
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    (void)Qs::TjManager::Instance(); // its creation logs a line of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        vm.calls.clear();
        clearLog();
        c.run();
        EXPECT_EQ(vm.calls, std::vector<Call>{c.expected});
        // Fatal, because the next line reads the first entry.
        ASSERT_EQ(logLines().size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a "begins with"
        // test.
        EXPECT_EQ(logLines()[0].rfind(c.logLine, 0), 0u) << logLines()[0];
    }
}

TEST_F(TJUtilsTest, OnTheDesktopEventsAreOnlyLogged) {
    TJUtils::TJCustomEvent("onVideoPlay", "kwib_AD_skin");
    EXPECT_TRUE(logged("TJManager: 打点onVideoPlay <<<<<<<<- kwib_AD_skin"));
}

} // namespace
