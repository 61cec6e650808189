// The record of the windows a run opened: each window that announces itself is listed under its
// own class name (its dynamic type, seen through the base), in opening order, and the service
// windows (loading window, floating tips) are left out.
#include "game/autoplay/WindowsRecord.h"

#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/service/LoadingWin.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIFrameDriver.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {

// Windows of the kind the game opens, built from a package written by the test.
class RecordSampleGuliWin : public BaseWindow {
public:
    RecordSampleGuliWin() { createUI("Rec", "WinUI", {}, false, false, false); }
};
class RecordSampleSuccWin : public BaseWindow {
public:
    RecordSampleSuccWin() { createUI("Rec", "WinUI"); }
};
// A packet window of the kind whose occasions are thin subclasses: the base builds the UI in its
// own constructor, so with the package loaded the window announces itself before the subclass's
// part exists.
class RecordSamplePacketWin : public BaseWindow {
protected:
    RecordSamplePacketWin() { createUI("Rec", "WinUI", {}, false, false, false); }
};
class RecordSampleLevelPacketWin final : public RecordSamplePacketWin {};

namespace {

class WindowsRecordTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);
        nlohmann::json full = {
            {"size", {750, 1334}},
            {"children", {{{"type", "component"}, {"name", "win"}, {"src", "ui://Rec/Body"}}}}};
        writePackage("Rec",
                     {{{"name", "WinUI"}, {"type", "component"}, {"file", "WinUI.json"}},
                      {{"name", "Body"}, {"type", "component"}, {"file", "Body.json"}}},
                     {{"WinUI.json", full}, {"Body.json", {{"size", {300, 200}}}}});
        scene().createObject("UI").addBehaviour<UIFrameDriver>();
    }
};

TEST_F(WindowsRecordTest, ListsTheOpenedWindowsByClassInOpeningOrder) {
    WindowsRecord record;
    new RecordSampleGuliWin();
    runFrames(2);
    new RecordSampleSuccWin();
    new RecordSampleGuliWin();
    runFrames(2);
    EXPECT_EQ(record.windows(), (std::vector<std::string>{"RecordSampleGuliWin", "RecordSampleSuccWin",
                                                          "RecordSampleGuliWin"}));
}

TEST_F(WindowsRecordTest, TheClassNameIsTheWindowsOwnTypeSeenThroughTheBase) {
    auto* guli = new RecordSampleGuliWin();
    const BaseWindow& asBase = *guli;
    EXPECT_EQ(WindowsRecord::ClassNameOf(asBase), "RecordSampleGuliWin");
    auto* tip = new TipFloatWin("hello", 0.5f);
    EXPECT_EQ(WindowsRecord::ClassNameOf(*tip), "TipFloatWin");
}

TEST_F(WindowsRecordTest, ServiceWindowsAreLeftOutAndAnOpeningWithoutAWindowIsIgnored) {
    WindowsRecord record;
    auto* loading = new LoadingWin();
    auto* tip = new TipFloatWin("hello", 0.5f);
    auto* game = new RecordSampleSuccWin();
    EXPECT_TRUE(WindowsRecord::IsServiceWindow(*loading));
    EXPECT_TRUE(WindowsRecord::IsServiceWindow(*tip));
    EXPECT_FALSE(WindowsRecord::IsServiceWindow(*game));
    // Announced as every window announces itself: the window as sender.
    EventManager& events = EventManager::GetInstance();
    events.DispatchEvent(GameEvents::WINDOW_OPENED, static_cast<BaseWindow*>(loading));
    events.DispatchEvent(GameEvents::WINDOW_OPENED, static_cast<BaseWindow*>(tip));
    events.DispatchEvent(GameEvents::WINDOW_OPENED, std::any{});
    events.DispatchEvent(GameEvents::WINDOW_OPENED, static_cast<BaseWindow*>(nullptr));
    runFrames(2); // the sample window's own announcement
    EXPECT_EQ(record.windows(), (std::vector<std::string>{"RecordSampleSuccWin"}));
}

TEST_F(WindowsRecordTest, AWindowThatAnnouncesItselfWhileItsBaseIsBuiltIsListedUnderItsOwnClass) {
    new RecordSampleGuliWin(); // loads the package: the next windows build their UI at once
    runFrames(2);
    struct Case {
        const char* name;
        int framesBeforeReading;
    };
    const Case cases[] = {{"read at once", 0}, {"read after frames", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsRecord record;
        new RecordSampleLevelPacketWin();
        new RecordSampleSuccWin();
        runFrames(c.framesBeforeReading);
        EXPECT_EQ(record.windows(), (std::vector<std::string>{"RecordSampleLevelPacketWin", "RecordSampleSuccWin"}));
    }
}

TEST_F(WindowsRecordTest, NothingIsRecordedBeforeTheRecordOrAfterIt) {
    new RecordSampleGuliWin();
    runFrames(2);
    std::vector<std::string> seen;
    {
        WindowsRecord record;
        new RecordSampleSuccWin();
        runFrames(2);
        seen = record.windows();
    }
    new RecordSampleGuliWin(); // announced with no record listening: nothing may break
    runFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"RecordSampleSuccWin"}));
}

} // namespace
} // namespace Tankorb
