/*
 * Keeps a list of class names of opened windows, fed by the WINDOW_OPENED event. Record stores a
 * name at once and queues the window; resolvePending, run by a UI update timer and by windows(),
 * reads the name again and overwrites it in place. The UI root is used in both constructor and
 * destructor, so it has to outlive the record.
 */
#include "game/autoplay/WindowsRecord.h"

#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/service/LoadingWin.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseWindow.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTimers.h"

#include <any>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Tankorb {
namespace {

constexpr const char* kListenerName = "windowsRecord";

} // namespace

WindowsRecord::WindowsRecord() {
    EventManager::GetInstance().AddEventListener(
        GameEvents::WINDOW_OPENED, EventListener::Bind(this, kListenerName, [this](const std::any& sender) {
            // The pointer form of any_cast gives null instead of throwing when the sender holds
            // another type, so such events are ignored, as is a null window.
            if (const auto* window = std::any_cast<BaseWindow*>(&sender); window && *window)
                Record(**window);
        }));
    timer_ = uikit::UiRoot::inst().timers().addUpdate([this](float) { resolvePending(); });
}

WindowsRecord::~WindowsRecord() {
    // The callback is left empty here; the listener is named by the same object and kListenerName
    // as at subscription.
    EventManager::GetInstance().RemoveEventListener(GameEvents::WINDOW_OPENED,
                                                    EventListener::Bind(this, kListenerName, {}));
    uikit::UiRoot::inst().timers().remove(timer_);
}

void WindowsRecord::Record(const BaseWindow& window) {
    if (IsServiceWindow(window))
        return;
    // The size before the push is the index the new name is about to get.
    pending_.emplace_back(&window, windows_.size());
    windows_.push_back(ClassNameOf(window));
}

const std::vector<std::string>& WindowsRecord::windows() const {
    resolvePending();
    return windows_;
}

void WindowsRecord::resolvePending() const {
    // The liveness test must come before the dereference; a window already gone keeps the name
    // first recorded.
    for (const auto& [window, index] : pending_)
        if (BaseWindow::IsAlive(window) && index < windows_.size())
            windows_[index] = ClassNameOf(*window);
    pending_.clear();
}

std::string WindowsRecord::ClassNameOf(const BaseWindow& window) {
    const char* mangled = typeid(window).name();
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "Tankorb::BattleResultSuccWin" has its last "::" at 7, so the first 9 characters go.
    if (size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

bool WindowsRecord::IsServiceWindow(const BaseWindow& window) {
    return dynamic_cast<const LoadingWin*>(&window) != nullptr ||
           dynamic_cast<const TipFloatWin*>(&window) != nullptr;
}

} // namespace Tankorb
