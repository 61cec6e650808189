/*
 * Adds the game's strings and language to the bare UI fixture, and drives the UI without running
 * engine frames. SetUp has to finish before a test opens windows; runUi() then advances them and
 * tapOn() presses them.
 */
#include "support/ServiceUiFixture.h"

#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiObject.h"

#include <gtest/gtest.h>

namespace testsupport {

void ServiceUiFixture::SetUp() {
    UiFixture::SetUp();
    auto error = Tankorb::GameStrings::Load();
    ASSERT_FALSE(error) << *error;
    // Follows the load because this step hands the language's strings to the toolkit.
    useLanguage("cn");
}

void ServiceUiFixture::runUi(float seconds) {
    constexpr float frame = 1.0f / 60.0f;
    int frames = std::max(1, static_cast<int>(seconds / frame + 0.5f));
    for (int i = 0; i < frames; ++i) {
        uiFrames(1, frame);
        // Runs after every frame, so a window disposed in one frame is released before the next
        // begins.
        Tankorb::BaseComponent::ReleaseDisposed();
    }
}

int ServiceUiFixture::layerCount(std::string_view layer) const {
    return Tankorb::LayerManager::getInst().childCount(layer);
}

void ServiceUiFixture::useLanguage(const std::string& lang) {
    Tankorb::GameCtrl::InitLanguage(lang);
}

void ServiceUiFixture::tapOn(const uikit::UiObject& o) {
    const glm::vec2 at = screenOf(o, o.size() * 0.5f);
    const uikit::UiObject* hit = root().hitTest(at);
    // A miss is reported but does not stop the test: the tap is still sent.
    EXPECT_TRUE(hit && hit->isDescendantOf(&o)) << "the tap on \"" << o.name() << "\" lands on \""
                                                << (hit ? hit->name() : std::string("nothing")) << "\"";
    tap(at);
}

} // namespace testsupport
