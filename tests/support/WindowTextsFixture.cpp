/*
 * Builds package items with real font metrics so that tests can check how their texts lay out,
 * without a window or renderer. SetUp puts the measurer and default font in place before any item
 * is built. field() then creates an item and keeps it alive until TearDown.
 */
#include "support/WindowTextsFixture.h"

#include "engine/text/FontTable.h"
#include "game/config/DataConfig.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseSprite.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

void WindowTextsFixture::SetUp() {
    ServiceUiFixture::SetUp();
    auto table = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
    ASSERT_TRUE(table.value) << table.error;
    raster = std::make_unique<engine::TextRasterizer>(std::move(*table.value));
    uikit::UiTextMeasure::useRasterizer(*raster);
    uikit::UiTextField::setDefaultFont(defaultFont());
    ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    ASSERT_FALSE(Tankorb::DataConfig::LoadConfigs());
    ASSERT_FALSE(Tankorb::GameStrings::Load());
}

void WindowTextsFixture::TearDown() {
    // The items go while the measurer and the UI are still up; the measurer is then cleared before
    // the rasterizer dies with the fixture.
    built.clear();
    uikit::UiTextMeasure::set({});
    ServiceUiFixture::TearDown();
}

const uikit::UiTextField* WindowTextsFixture::field(const char* item, const char* path, float width) {
    // Held in the list so that the returned field stays valid after this call; each call builds
    // another item.
    built.push_back(uikit::UiPackage::createObject("Tankorb", item));
    uikit::UiObject* root = built.back().get();
    if (root && width > 0.0f)
        root->setSize(width, root->height());
    // An empty path means the item itself, and an item that could not be built gives null.
    auto* o = root ? (*path ? root->as<uikit::UiComponent>()->getChildByPath(path) : root) : nullptr;
    // A label is asked for its title field first; an object that is neither a label nor a text
    // field gives null.
    if (auto* label = o ? o->as<uikit::UiLabel>() : nullptr)
        return label->titleField();
    return o ? o->as<uikit::UiTextField>() : nullptr;
}

} // namespace testsupport
