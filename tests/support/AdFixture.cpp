/*
 * Merges the package's two item lists into one package on disk, then drives the engine and the UI
 * in step so that tests see what a game frame would show. SetUp writes the package before anything
 * is built from it, and place() or the text check create components from it by name. Layers, the
 * ad switch and the desktop SDK configuration are global state shared with the game code. Time
 * moves only through gameFrame(), which gameSeconds() repeats.
 */
#include "support/AdFixture.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/core/GameCtrl.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseSprite.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"
#include "uikit/UiTranslation.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace testsupport {
namespace {
// Parsing runs with exceptions off: a missing or malformed file gives a discarded value, which is
// not an object, so the caller's is_object() check reports it by name.
nlohmann::json readSourceJson(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(TANKORB_SOURCE_ASSETS) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}
// The text field of a child: the child itself, or a button's or label's title.
const uikit::UiTextField* textFieldOf(const uikit::UiObject* child) {
    if (const auto* field = child->as<uikit::UiTextField>())
        return field;
    if (const auto* label = child->as<uikit::UiLabel>())
        return label->titleField();
    return nullptr;
}

// Turns one language's key and text pairs into the XML that UiTranslation takes. Keys and texts
// are pasted in unescaped, so they must already be valid XML content, and every value must be a
// string.
std::string translationSource(const nlohmann::json& strings) {
    std::string xml = "<resources>";
    for (const auto& [key, text] : strings.items())
        xml += "<string name=\"" + key + "\">" + text.get<std::string>() + "</string>";
    return xml + "</resources>";
}
} // namespace

void AdFixture::SetUp() {
    UiFixture::SetUp();
    const nlohmann::json package = readSourceJson("UI/Tankorb/package.json");
    const nlohmann::json ads = readSourceJson("UI/Tankorb/ads_items.json");
    ASSERT_TRUE(package.is_object()) << "UI/Tankorb/package.json";
    ASSERT_TRUE(ads.is_object()) << "UI/Tankorb/ads_items.json";
    nlohmann::json items = nlohmann::json::array();
    std::set<std::string> names;
    std::map<std::string, nlohmann::json> files;
    // The order of the lists decides duplicates: an item named in both keeps its package.json
    // entry, and the one from ads_items.json is dropped together with its file.
    for (const nlohmann::json* list : {&package["items"], &ads["items"]}) {
        for (const auto& item : *list) {
            if (!names.insert(item["name"].get<std::string>()).second)
                continue; // already merged into package.json
            items.push_back(item);
            if (item.contains("file"))
                files[item["file"]] = readSourceJson("UI/Tankorb/" + item["file"].get<std::string>());
        }
    }
    writePackage("Tankorb", items, files);
    (void)Tankorb::LayerManager::getInst();
    // GameCtrl asks for a layer's child count through this replaceable function, so it is pointed
    // at the real layers here.
    Tankorb::GameCtrl::layerChildCount = [](std::string_view name) {
        return Tankorb::LayerManager::getInst().childCount(name);
    };
    Tankorb::GameCtrl::isAdEnabled = true;
}

// Disposed components are deleted while the UI still stands, before the base class takes it down.
void AdFixture::TearDown() {
    Tankorb::BaseComponent::ReleaseDisposed();
    UiFixture::TearDown();
}

// Builds a new Config on each call, so settings not named here return to their defaults instead of
// carrying over from an earlier call.
void AdFixture::desktopAds(std::vector<std::string> ready, bool watched, double videoDelay) {
    Qs::DesktopSdk::Config config;
    config.adsReady = std::move(ready);
    config.videoWatched = watched;
    config.videoDelay = videoDelay;
    Qs::DesktopSdk::Configure(config);
}

// The delta is read after the engine frame, so the UI advances by the length of the frame just
// run. It is unscaled, so a changed time scale does not slow the UI.
void AdFixture::gameFrame() {
    runFrames(1);
    uiFrames(1, static_cast<float>(engine().time().unscaledDeltaTime()));
    Tankorb::BaseComponent::ReleaseDisposed();
}

void AdFixture::gameSeconds(double seconds) {
    // The tiny margin absorbs rounding in the summed frame times: if 60 frames of 1/60 s add up to
    // slightly less than 1, no 61st frame is run.
    const double until = engine().time().unscaledTime() + seconds - 1e-9;
    while (engine().time().unscaledTime() < until)
        gameFrame();
}

uikit::UiComponent& AdFixture::layer(std::string_view name) {
    uikit::UiComponent* found = Tankorb::LayerManager::getInst().getLayer(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

int AdFixture::layerChildren(std::string_view name) {
    return Tankorb::LayerManager::getInst().childCount(name);
}

// Gives null when the item cannot be built. The position is set before the object joins the layer.
uikit::UiObject* AdFixture::place(std::string_view item, std::string_view layerName, float x, float y) {
    EXPECT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    uikit::UiObjectPtr object = uikit::UiPackage::createObject("Tankorb", item);
    EXPECT_NE(object, nullptr) << item;
    if (!object)
        return nullptr;
    object->setPosition(x, y);
    return layer(layerName).addChild(object);
}

// Builds each item anew for all four pairs of font and language, since the default font and the
// translation source are set before creation. Only direct children are examined, not the contents
// of nested components.
void AdFixture::expectTextsFitInBothLanguages(const std::vector<std::string>& items) {
    auto table = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
    ASSERT_TRUE(table.value) << table.error;
    engine::TextRasterizer raster(std::move(*table.value));
    uikit::UiTextMeasure::useRasterizer(raster);
    ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    const nlohmann::json strings = readSourceJson("UI/Tankorb/ads_items.json")["strings"];
    const std::set<std::string> neutral{"AD", "▶"};
    for (const char* font : {"DIN-Medium", "default"}) {
        uikit::UiTextField::setDefaultFont(font);
        for (const char* lang : {"cn", "en"}) {
            SCOPED_TRACE(std::string(font) + " " + lang);
            ASSERT_TRUE(strings.contains(lang));
            // setSource answers with an error text, and an empty one means success.
            ASSERT_EQ(uikit::UiTranslation::setSource(translationSource(strings[lang])), "");
            for (const std::string& item : items) {
                uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", item);
                ASSERT_NE(built, nullptr) << item;
                for (const auto& child : built->as<uikit::UiComponent>()->children()) {
                    const uikit::UiTextField* field = textFieldOf(child.get());
                    if (!field || field->text().empty() || neutral.count(field->text()))
                        continue;
                    // An entry is keyed by item name and child id: child n3 of item Box needs
                    // "Box-n3". For a label the id is the label's own, not that of its inner title
                    // field.
                    const std::string key = item + "-" + child->id();
                    SCOPED_TRACE(key);
                    EXPECT_TRUE(strings[lang].contains(key)) << "no entry";
                    // A fresh field receives just the properties copied here, so no other setting
                    // of the original influences the measurement.
                    uikit::UiTextField probe;
                    probe.setFont(field->font());
                    probe.setFontSize(field->fontSize());
                    probe.setBold(field->bold());
                    probe.setSingleLine(field->singleLine());
                    probe.setMarkup(field->markup());
                    probe.setSize(field->size());
                    probe.setText(field->text());
                    const glm::vec2 used = probe.layout().textSize();
                    // Half a unit of rounding is allowed: a field 100 wide accepts a text of 100.5
                    // but not 100.6.
                    EXPECT_LE(used.x, field->width() + 0.5f) << "\"" << field->text() << "\"";
                    EXPECT_LE(used.y, field->height() + 0.5f) << "\"" << field->text() << "\"";
                }
            }
        }
    }
    uikit::UiTranslation::clear();
    // Drops the measurer set up above, which was built on this function's local rasterizer.
    uikit::UiTextMeasure::set({});
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int AdFixture::countLogged(std::string_view text) const {
    int n = 0;
    for (const auto& line : logLines())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

std::string AdFixture::tjLine(std::string_view eventId, std::string_view label) {
    return "TJManager: 打点" + std::string(eventId) + " <<<<<<<<- " + std::string(label);
}

} // namespace testsupport
