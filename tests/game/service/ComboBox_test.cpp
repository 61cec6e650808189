// The drop-down choice on the package's "ComboBox", tapped through the UI root: opening and
// folding, choosing, the popup sized to its items and drawn above what follows it, and choices
// set from code.
#include "game/service/ComboBox.h"

#include "game/ui/BaseSprite.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiList.h"
#include "uikit/UiPackage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class ComboBoxTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        ASSERT_TRUE(BaseSprite::LoadPackage("Tankorb"));
        panel = std::make_shared<uikit::UiComponent>();
        panel->setSize(750, 1334);
        LayerManager::getInst().getLayer(LayerManager::Window)->addChild(panel);
        uikit::UiObjectPtr o = uikit::UiPackage::createObject("Tankorb", "ComboBox");
        ASSERT_NE(o, nullptr);
        o->setPosition(200.0f, 300.0f);
        panel->addChild(o);
        combo = std::make_unique<ComboBox>(o.get());
        combo->set_items({"Red", "Green", "Blue"});
        combo->set_values({"r", "g", "b"});
        combo->onChanged = [this] { changes.push_back(combo->value()); };
    }
    [[nodiscard]] uikit::UiList& list() const { return *combo->GetChild("popup/list")->as<uikit::UiList>(); }
    [[nodiscard]] std::string title() const { return combo->GetChild("title")->text(); }

    std::shared_ptr<uikit::UiComponent> panel;
    std::unique_ptr<ComboBox> combo;
    std::vector<std::string> changes;
};

TEST_F(ComboBoxTest, TapsOpenChooseAndFold) {
    combo->set_value("g");
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(title(), "Green");
    EXPECT_FALSE(combo->isPopupShown());

    tapOn(*combo->GetChild("head"));
    ASSERT_TRUE(combo->isPopupShown());
    ASSERT_EQ(list().numItems(), 3);
    EXPECT_EQ(list().getChildAt(2)->text(), "Blue");
    EXPECT_TRUE(list().getChildAt(1)->as<uikit::UiButton>()->selected()); // the current choice is lit

    tapOn(*list().getChildAt(2));
    EXPECT_FALSE(combo->isPopupShown());
    EXPECT_EQ(combo->value(), "b");
    EXPECT_EQ(title(), "Blue");
    EXPECT_EQ(changes, std::vector<std::string>{"b"});

    // The same item again: the list folds, nothing changes.
    tapOn(*combo->GetChild("head"));
    tapOn(*list().getChildAt(2));
    EXPECT_FALSE(combo->isPopupShown());
    EXPECT_EQ(changes.size(), 1u);

    // The head folds an open list without choosing.
    tapOn(*combo->GetChild("head"));
    tapOn(*combo->GetChild("head"));
    EXPECT_FALSE(combo->isPopupShown());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ComboBoxTest, ThePopupFitsItsItemsAndLiesAboveWhatFollows) {
    // A button added after the combo box, where the popup opens.
    auto below = std::make_shared<uikit::UiButton>();
    below->setSize(300, 400);
    below->setPosition(200.0f, 380.0f);
    int belowClicks = 0;
    below->onClick([&belowClicks] { ++belowClicks; });
    panel->addChild(below);

    tapOn(*combo->GetChild("head"));
    uikit::UiObject* popup = combo->GetChild("popup");
    // Three items of 64 with two gaps of 4, in a frame of 8 on each side.
    EXPECT_FLOAT_EQ(popup->height(), 3 * 64.0f + 2 * 4.0f + 16.0f);
    tapOn(*list().getChildAt(0));
    EXPECT_EQ(combo->value(), "r");
    EXPECT_EQ(belowClicks, 0);

    combo->set_items({"One", "Two"});
    tapOn(*combo->GetChild("head"));
    EXPECT_FLOAT_EQ(popup->height(), 2 * 64.0f + 4.0f + 16.0f);
    EXPECT_EQ(list().numItems(), 2);
}

struct SetCase {
    const char* value;
    int index;
    const char* title;
};

TEST_F(ComboBoxTest, ChoicesSetFromCodeDoNotCallOnChanged) {
    const SetCase cases[] = {{"r", 0, "Red"}, {"b", 2, "Blue"}, {"x", -1, ""}, {"", -1, ""}};
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.value);
        combo->set_value(c.value);
        EXPECT_EQ(combo->selectedIndex(), c.index);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(combo->value(), c.index < 0 ? "" : c.value);
    }
    combo->set_selectedIndex(7);
    EXPECT_EQ(combo->selectedIndex(), -1);
    combo->set_selectedIndex(2);
    combo->set_items({"Only"}); // the choice is gone with its item
    EXPECT_EQ(combo->selectedIndex(), -1);
    EXPECT_EQ(title(), "");
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace Tankorb
