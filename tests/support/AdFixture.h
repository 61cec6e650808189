// A fresh headless engine and UI root (UiFixture) with the package "Tankorb" written into the
// temporary asset root from the source tree: the items of UI/Tankorb/package.json plus those of
// UI/Tankorb/ads_items.json (the ad components and the desktop ad placeholders), so tests run
// against the real component files. The UI layers exist, GameCtrl's layer question counts their
// children, ads are enabled and the desktop SDK is configured by desktopAds().
#pragma once

#include "support/UiFixture.h"

#include "game/sdk/DesktopSdk.h"

#include <string>
#include <string_view>
#include <vector>

namespace uikit {
class UiComponent;
class UiObject;
} // namespace uikit

namespace testsupport {

class AdFixture : public UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The desktop SDK with these placements ready.
    void desktopAds(std::vector<std::string> ready, bool watched = true, double videoDelay = 3.0);

    // One engine frame and one UI update of the same length, then the deletion of what was
    // disposed: what the game's frame does.
    void gameFrame();
    // gameFrame() until at least `seconds` of unscaled engine time have passed.
    void gameSeconds(double seconds);

    [[nodiscard]] uikit::UiComponent& layer(std::string_view name);
    [[nodiscard]] int layerChildren(std::string_view name);
    // The package component `item` of "Tankorb", added to the layer at `position`.
    uikit::UiObject* place(std::string_view item, std::string_view layerName, float x, float y);

    // For each package component in `items`, in Chinese and English and with both fonts the game
    // may use: every designed text of its direct children has an entry in both languages of
    // ads_items.json's "strings" (language-neutral marks excepted), and the translated text fits
    // its element at its designed size, measured with the real fonts.
    void expectTextsFitInBothLanguages(const std::vector<std::string>& items);

    // How many captured log lines contain `text`.
    [[nodiscard]] int countLogged(std::string_view text) const;
    // The log line of an analytics event with a label ("TJManager: 打点onVideoShow <<<<<<<<- ...").
    [[nodiscard]] static std::string tjLine(std::string_view eventId, std::string_view label);
};

} // namespace testsupport
