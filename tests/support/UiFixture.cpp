/*
 * Sets up the UI root and gives tests short ways to build packages, advance the UI and tap. The
 * package helpers build on each other: addComponents() makes the item list, addPackage() registers
 * it and writePackage() puts the files on disk. Input goes in as screen points, which screenOf()
 * derives from an object's local ones.
 */
#include "support/UiFixture.h"

#include <gtest/gtest.h>

namespace testsupport {

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    // Width and height both equal the design's (750/750 and 1334/1334), so the scale is 1
    // whichever axis is matched.
    root().setContentScale({uikit::UiRoot::kDesignWidth, uikit::UiRoot::kDesignHeight},
                           uikit::UiScaleMode::MatchWidthOrHeight);
    root().setScreenSize({750, 1334});
}

std::string UiFixture::writePackage(const std::string& name, const nlohmann::json& items,
                                    const std::map<std::string, nlohmann::json>& files) {
    const std::string folder = "UI/" + name;
    writeFile(folder + "/package.json", nlohmann::json{{"name", name}, {"items", items}}.dump(2));
    for (const auto& [file, content] : files)
        writeFile(folder + "/" + file, content.dump(2));
    return folder;
}

uikit::UiPackage* UiFixture::addPackage(const std::string& name, const nlohmann::json& items,
                                        const std::map<std::string, nlohmann::json>& files) {
    const std::string folder = writePackage(name, items, files);
    // The files must be on disk by now, since the package is read from its folder.
    uikit::UiPackage::AddResult r = uikit::UiPackage::add(folder);
    // Each problem fails the test without stopping it, and the package pointer is returned all the
    // same.
    for (const auto& e : r.errors)
        ADD_FAILURE() << e;
    return r.package;
}

uikit::UiPackage* UiFixture::addComponents(const std::map<std::string, nlohmann::json>& components) {
    nlohmann::json items = nlohmann::json::array();
    std::map<std::string, nlohmann::json> files;
    for (const auto& [name, def] : components) {
        // An entry "Box" becomes an item named "Box" whose file is "Box.json", the same key its
        // definition is stored under below.
        items.push_back({{"name", name}, {"type", "component"}, {"file", name + ".json"}});
        files[name + ".json"] = def;
    }
    return addPackage("T", items, files);
}

void UiFixture::uiFrames(int n, float seconds, float timeScale) {
    for (int i = 0; i < n; ++i) {
        root().update(seconds, timeScale);
        root().buildDrawList();
    }
}

glm::vec2 UiFixture::screenOf(const uikit::UiObject& o, glm::vec2 local) const {
    return uikit::UiRoot::inst().uiToScreen(o.localToGlobal(local));
}

void UiFixture::tap(glm::vec2 screen) {
    // No update runs between down and up, so no UI time passes during the press.
    root().pointerDown(screen);
    root().pointerUp(screen);
}

void UiFixture::tapCentre(const uikit::UiObject& o) {
    // The centre is taken in local units: an object of 100 x 40 is tapped at its local (50, 20).
    tap(screenOf(o, o.size() * 0.5f));
}

} // namespace testsupport
