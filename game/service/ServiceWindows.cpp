#include "game/service/ServiceWindows.h"

#include "game/cash/HongbaoData.h"
#include "game/core/GameCtrl.h"
#include "game/service/LoadingWin.h"
#include "game/service/TipExitGameWin.h"
#include "game/service/TipFloatWin.h"

#include <memory>

namespace Tankorb {

namespace {

// The controller's view of a loading window. The window belongs to the open windows' registry,
// so this only holds it by a checked pointer: a window disposed elsewhere (everything closed at
// a reset) is left alone. Dropping the view closes the window, so a scene load that ends without
// its Close() cannot leave a modal loading screen behind.
class LoadingWindowView : public GameCtrl::LoadingView {
public:
    LoadingWindowView() : win_(new LoadingWin()) {}
    ~LoadingWindowView() override { Close(); }
    LoadingWindowView(const LoadingWindowView&) = delete;
    LoadingWindowView& operator=(const LoadingWindowView&) = delete;

    void Set(float progress) override {
        if (alive())
            win_->Set(progress);
    }
    void Close() override {
        if (alive())
            win_->Close();
        win_ = nullptr;
    }

private:
    [[nodiscard]] bool alive() const { return win_ && BaseWindow::IsAlive(win_) && !win_->hasDispose; }

    LoadingWin* win_;
};

} // namespace

void InstallServiceWindows() {
    GameCtrl::createLoadingWindow = []() -> std::unique_ptr<GameCtrl::LoadingView> {
        return std::make_unique<LoadingWindowView>();
    };
    GameCtrl::showExitConfirm = [] { TipExitGameWin::Show(); };
    HongbaoData::showTip = [](const std::string& text) { new TipFloatWin(text, -1.0f); };
}

} // namespace Tankorb
