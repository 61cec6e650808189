// A fresh headless engine and UI root per test, with the root's screen at the design size
// (750 x 1334 pixels, content scale 1) so that UI units and pixels agree, and helpers to write
// packages into the temporary asset root, run UI frames and tap at objects.
#pragma once

#include "support/EngineFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"
#include "uikit/UiRoot.h"

#include <glm/vec2.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override;

    [[nodiscard]] uikit::UiRoot& root() { return uikit::UiRoot::inst(); }

    // Writes "UI/<name>/package.json" listing `items`, and each file of `files` (name -> JSON)
    // beside it; returns the folder (relative to the asset root).
    std::string writePackage(const std::string& name, const nlohmann::json& items,
                             const std::map<std::string, nlohmann::json>& files = {});
    // writePackage + UiPackage::add; fails the test when the package reports problems.
    uikit::UiPackage* addPackage(const std::string& name, const nlohmann::json& items,
                                 const std::map<std::string, nlohmann::json>& files = {});
    // A package "T" with one component item per entry (item name -> component JSON).
    uikit::UiPackage* addComponents(const std::map<std::string, nlohmann::json>& components);

    // Root updates of `seconds` each (no engine frame), then the draw list.
    void uiFrames(int n, float seconds = 1.0f / 60.0f, float timeScale = 1.0f);
    // The screen point of a local point of `o`.
    [[nodiscard]] glm::vec2 screenOf(const uikit::UiObject& o, glm::vec2 local) const;
    // Down and up at a screen point.
    void tap(glm::vec2 screen);
    // Down and up at the centre of `o`.
    void tapCentre(const uikit::UiObject& o);
};

} // namespace testsupport
