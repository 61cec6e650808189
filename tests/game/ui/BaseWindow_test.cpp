// Windows: creation on their layer, the shade, the open event, the opening and closing animations
// with their callbacks, closing twice or at once, and the registry that owns and deletes them.
#include "game/ui/BaseWindow.h"

#include "game/events/EventManager.h"
#include "support/UiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using nlohmann::json;

// What a test window's callbacks saw; outlives the window, which the registry deletes.
struct Journal {
    // One journal serves all windows of a test, so the counts add up: after two windows open,
    // created is 2.
    int created = 0, openShown = 0, closeShown = 0, clicks = 0;
    // A copy of hasDispose taken inside the close callback, which tells whether disposal came
    // before or after it.
    bool disposedWhenCloseShown = false;
};

// The tests name only the settings that differ from these defaults. Designated initialisers must
// follow the declaration order, so reordering the fields can break those calls.
struct WinSettings {
    const char* ui = "TestWinUI";
    bool modal = true, openAnim = true, closeAnim = true, top = false, topTop = false;
    bool closeOnCreate = false; // the creation callback closes the window at once
};

class TestWin : public BaseWindow {
public:
    TestWin(Journal& j, WinSettings s) : journal(j), closeOnCreate(s.closeOnCreate) {
        // The creation callback runs before createUI returns, still inside this constructor. It
        // reads journal and closeOnCreate, so both are set in the initialiser list and not after
        // this call.
        createUI(
            "Win", s.ui, [this] { onUIComplete(); }, s.modal, s.openAnim, s.closeAnim,
            [this] { ++journal.openShown; },
            [this] {
                ++journal.closeShown;
                journal.disposedWhenCloseShown = hasDispose;
            },
            s.top, s.topTop);
    }
    Journal& journal;
    bool closeOnCreate = false;

private:
    void onUIComplete() {
        ++journal.created;
        if (closeOnCreate)
            Close();
        // The NoBodyUI and NoSuchUI windows have no such button, so they simply get no click
        // handler.
        if (uikit::UiObject* btn = GetChild("btnClose"))
            btn->onClick([this] {
                CloseImmediate();
                ++journal.clicks; // still safe: the window is deleted at the end of the frame
            });
    }
};

class BaseWindowTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        json body = {
            {"size", {400, 300}},
            {"children",
             {{{"type", "component"}, {"name", "btnClose"}, {"src", "ui://Win/Btn"}, {"xy", {10, 10}}}}}};
        // The body's position centres it on the screen: (750 - 400) / 2 = 175 and (1334 - 300) / 2
        // = 517.
        json full = {
            {"size", {750, 1334}},
            {"children",
             {{{"type", "graph"},
               {"name", "mask"},
               {"size", {750, 1334}},
               {"shape", {{"color", "#00000080"}}}},
              {{"type", "component"}, {"name", "win"}, {"src", "ui://Win/Body"}, {"xy", {175, 517}}}}}};
        // A shade without a child named win, for the case where there is nothing to animate.
        json bare = {{"size", {750, 1334}},
                     {"children", {{{"type", "graph"}, {"name", "mask"}, {"size", {750, 1334}}}}}};
        writePackage("Win",
                     {{{"name", "TestWinUI"}, {"type", "component"}, {"file", "TestWinUI.json"}},
                      {{"name", "NoBodyUI"}, {"type", "component"}, {"file", "NoBodyUI.json"}},
                      {{"name", "Body"}, {"type", "component"}, {"file", "Body.json"}},
                      {{"name", "Btn"}, {"type", "component"}, {"file", "Btn.json"}}},
                     {{"TestWinUI.json", full},
                      {"NoBodyUI.json", bare},
                      {"Body.json", body},
                      {"Btn.json", {{"size", {100, 50}}, {"extension", "button"}}}});
    }
    // The caller must not delete the result, since the registry does. Once ReleaseDisposed or
    // DisposeAll has deleted the window, the pointer is only good for IsAlive.
    TestWin* open(WinSettings s = {}) { return new TestWin(journal, s); }
    Journal journal;
};

TEST_F(BaseWindowTest, OpeningAnimationStepsThroughItsScalesThenCallsBack) {
    TestWin* w = open();
    ASSERT_NE(w->win, nullptr);
    EXPECT_EQ(journal.created, 1);
    EXPECT_EQ(w->win->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(w->win->scale(), glm::vec2(0.0f));
    // The first step runs from 0 to 1.2 in 0.2 seconds, so 0.1 seconds gives 0.6.
    uiFrames(1, 0.1f);
    EXPECT_NEAR(w->win->scaleX(), 0.6f, 1e-4f); // halfway through the first, linear step
    struct Step {
        float seconds;
        float scale;
    };
    // Each row is one advance and the scale it must land on. The first row finishes the step begun
    // above, and the whole animation takes 0.1 + 0.1 + 0.07 + 0.05 + 0.05 = 0.37 seconds.
    const Step steps[] = {{0.1f, 1.2f}, {0.07f, 1.0f}, {0.05f, 1.1f}, {0.05f, 1.0f}};
    for (const Step& s : steps) {
        // Checked before each advance, the last one included, so the callback can only have come
        // with the final step.
        EXPECT_EQ(journal.openShown, 0);
        uiFrames(1, s.seconds);
        EXPECT_NEAR(w->win->scaleX(), s.scale, 1e-4f);
        EXPECT_NEAR(w->win->scaleY(), s.scale, 1e-4f);
    }
    EXPECT_EQ(journal.openShown, 1);
    uiFrames(10, 0.1f);
    EXPECT_EQ(journal.openShown, 1);
    EXPECT_EQ(w->win->scale(), glm::vec2(1.0f));
}

TEST_F(BaseWindowTest, WithoutTheOpeningAnimationTheOpenCallbackNeverComes) {
    TestWin* w = open({.openAnim = false});
    EXPECT_EQ(w->win->scale(), glm::vec2(1.0f));
    // Two seconds, well past the 0.37 the animation would have taken, so a late callback would
    // show.
    uiFrames(20, 0.1f);
    EXPECT_EQ(journal.created, 1);
    EXPECT_EQ(journal.openShown, 0);
}

TEST_F(BaseWindowTest, TheOpenEventCarriesTheWindowBeforeItsCreationCallback) {
    std::vector<std::string> order;
    BaseWindow* sender = nullptr;
    EventManager::GetInstance().AddEventListener(
        "WINDOW_OPENED", EventListener::Bind(this, "opened", [&](const std::any& s) {
            // any_cast needs the exact type, so the event must carry a BaseWindow pointer; a
            // pointer to the derived class would throw here.
            sender = std::any_cast<BaseWindow*>(s);
            order.push_back("event created=" + std::to_string(journal.created));
        }));
    open(); // no event name set: nothing dispatched
    EXPECT_TRUE(order.empty());
    BaseWindow::eventNameOnOpen = "WINDOW_OPENED";
    TestWin* w = open();
    EXPECT_EQ(sender, w);
    // The first window already left created at 1. The second one's event still sees 1, and its own
    // creation callback then raises the count to 2, which proves the order.
    EXPECT_EQ(order, (std::vector<std::string>{"event created=1"}));
    EXPECT_EQ(journal.created, 2);
}

TEST_F(BaseWindowTest, TheShadeStaysForAModalWindowOnlyAndTheViewIsTheBody) {
    TestWin* modal = open({.modal = true});
    TestWin* plain = open({.modal = false});
    ASSERT_NE(modal->mask, nullptr);
    ASSERT_NE(plain->mask, nullptr);
    EXPECT_TRUE(modal->mask->visible());
    EXPECT_FALSE(plain->mask->visible());
    EXPECT_EQ(plain->view(), plain->win);
    EXPECT_EQ(plain->obj, plain->win);
    // In a window the main view holds both shade and body, while view() and obj point at the body
    // alone, unlike a plain sprite where they are all the same object.
    EXPECT_NE(plain->mainView, plain->win);
    EXPECT_NE(plain->GetChild("btnClose"), nullptr); // paths start inside the body
}

TEST_F(BaseWindowTest, EachCreationFormPutsTheWindowOnItsLayer) {
    struct TopWin : BaseWindow {
        explicit TopWin(bool topTop) {
            if (topTop)
                createUI_TopTop("Win", "TestWinUI");
            else
                createUI_Top("Win", "TestWinUI");
        }
    };
    struct Case {
        BaseWindow* w;
        const char* layer;
    };
    // With both flags set, topTop wins over top. The two TopWin rows reach the same layers through
    // the short creation forms.
    const Case cases[] = {{open(), "Window"},
                          {open({.top = true}), "Top"},
                          {open({.top = true, .topTop = true}), "TopTop"},
                          {new TopWin(false), "Top"},
                          {new TopWin(true), "TopTop"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.w->mainView->parent(), LayerManager::getInst().getLayer(c.layer)) << c.layer;
    // Windows are counted together, whichever layer they are on.
    EXPECT_EQ(BaseWindow::OpenCount(), 5u);
}

TEST_F(BaseWindowTest, CloseAnimatesToNothingCallsBackThenDisposesAndASecondCloseDoesNothing) {
    TestWin* w = open({.openAnim = false});
    // Holds the view past the window's disposal so that its state can be checked.
    uikit::UiObjectPtr view = w->mainView->shared_from_this();
    w->Close();
    EXPECT_TRUE(w->isClosing);
    uiFrames(1, 0.1f);
    float halfway = w->win->scaleX();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    w->Close(); // already closing: the tween runs on, nothing restarts
    // The closing takes 0.2 seconds. Had the second Close restarted it, this frame would only
    // reach the halfway point and closeShown would still be 0.
    uiFrames(1, 0.1f);
    EXPECT_EQ(journal.closeShown, 1);
    EXPECT_FALSE(journal.disposedWhenCloseShown); // the callback comes before the disposal
    EXPECT_TRUE(w->hasDispose);
    EXPECT_TRUE(view->isDisposed());
    // A disposed window leaves the open count at once but stays alive until ReleaseDisposed, so w
    // may still be read up to that call.
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_TRUE(BaseWindow::IsAlive(w)); // deleted at the end of the frame, not inside it
    BaseComponent::ReleaseDisposed();
    EXPECT_FALSE(BaseWindow::IsAlive(w));
    uiFrames(5, 0.1f);
    EXPECT_EQ(journal.closeShown, 1);
}

TEST_F(BaseWindowTest, AWindowClosedByItsCreationCallbackIsNotOpenedAgain) {
    // The closing animation started in the callback runs to its end; the opening one never
    // starts over it (the window would stay on screen).
    TestWin* w = open({.closeOnCreate = true});
    EXPECT_TRUE(w->isClosing);
    // Half a second outlasts both the closing and the 0.37 seconds of an opening, so either
    // callback would have come by now.
    uiFrames(5, 0.1f);
    EXPECT_EQ(journal.openShown, 0);
    EXPECT_EQ(journal.closeShown, 1);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BaseWindowTest, CloseImmediateAfterCloseDisposesAtOnceWithoutTheCloseCallback) {
    TestWin* w = open();
    uiFrames(1, 0.1f); // opening
    w->Close();        // stops the opening, starts the closing
    // Only a quarter of the closing has run, so CloseImmediate has to cut off a running tween.
    uiFrames(1, 0.05f);
    w->CloseImmediate();
    EXPECT_TRUE(w->hasDispose);
    EXPECT_FALSE(w->showOpenAnimation);
    EXPECT_FALSE(w->showCloseAnimation);
    // A tween left running would finish within this second and bring its callback.
    uiFrames(10, 0.1f);
    EXPECT_EQ(journal.closeShown, 0);
    EXPECT_EQ(journal.openShown, 0);
}

TEST_F(BaseWindowTest, WithoutTheClosingAnimationOrWithoutABodyCloseDisposesAtOnce) {
    TestWin* quick = open({.closeAnim = false});
    quick->Close();
    EXPECT_TRUE(quick->hasDispose);

    // No "win": nothing to animate either way; the window must not stay with its shade up.
    TestWin* bodiless = open({.ui = "NoBodyUI"});
    EXPECT_EQ(bodiless->win, nullptr);
    EXPECT_EQ(bodiless->obj, nullptr);
    ASSERT_NE(bodiless->mask, nullptr);
    uikit::UiObjectPtr shade = bodiless->mask->shared_from_this();
    bodiless->Close();
    EXPECT_TRUE(bodiless->hasDispose);
    EXPECT_TRUE(shade->isDisposed());

    // An unknown component gives a window without any view, which must still close and leave the
    // count.
    TestWin* missing = open({.ui = "NoSuchUI"});
    EXPECT_EQ(missing->mainView, nullptr);
    missing->Close();
    EXPECT_TRUE(missing->hasDispose);
    uiFrames(10, 0.1f);
    EXPECT_EQ(journal.closeShown, 0);
    EXPECT_EQ(journal.openShown, 0);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BaseWindowTest, AWindowClosedFromItsOwnButtonOutlivesTheHandler) {
    TestWin* w = open({.openAnim = false});
    uikit::UiObject* btn = w->GetChild("btnClose");
    ASSERT_NE(btn, nullptr);
    tapCentre(*btn);
    EXPECT_EQ(journal.clicks, 1);
    EXPECT_TRUE(w->hasDispose);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::Window), 0);
    // Nothing deletes the window during the tap, so w was still readable above; this call does it.
    BaseComponent::ReleaseDisposed();
    EXPECT_FALSE(BaseWindow::IsAlive(w));
}

TEST_F(BaseWindowTest, AWindowOwnedByAComponentIsDisposedWithItAndDeletedOnce) {
    TestWin* w = open();
    {
        // The owner's own scope makes both its Dispose and its destructor run before the window is
        // deleted, so a second deletion by the owner would show up here.
        BaseComponent owner;
        owner.AddComp(w);
        owner.Dispose();
        EXPECT_TRUE(w->hasDispose);
    }
    EXPECT_TRUE(BaseWindow::IsAlive(w));
    BaseComponent::ReleaseDisposed();
    EXPECT_FALSE(BaseWindow::IsAlive(w));
}

TEST_F(BaseWindowTest, DisposeAllDeletesEveryWindow) {
    TestWin* a = open();
    TestWin* b = open({.top = true});
    // Unlike Close, this deletes the windows itself, with no ReleaseDisposed needed before IsAlive
    // turns false.
    BaseWindow::DisposeAll();
    EXPECT_FALSE(BaseWindow::IsAlive(a));
    EXPECT_FALSE(BaseWindow::IsAlive(b));
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::Window), 0);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::Top), 0);
}

} // namespace
} // namespace Tankorb
