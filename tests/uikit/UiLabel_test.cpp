// Labels pass their text and icon to their "title" and "icon" children, and do nothing without
// them.
#include "support/UiFixture.h"

#include "uikit/UiLabel.h"
#include "uikit/UiLoader.h"
#include "uikit/UiTextField.h"

namespace {

// Sets properties on a label before and after it has its named children, and reads them back from
// the children or through the label.
class UiLabelTest : public testsupport::UiFixture {};

TEST_F(UiLabelTest, TitleAndIconGoToTheirChildren) {
    auto label = std::make_shared<uikit::UiLabel>();
    label->setText("nothing to show it");
    // Text set without a title child is not kept by the label, so it reads back empty.
    EXPECT_EQ(label->text(), "");
    auto title = std::make_shared<uikit::UiTextField>();
    title->setName("title");
    label->addChild(title);
    auto icon = std::make_shared<uikit::UiLoader>();
    icon->setName("icon");
    label->addChild(icon);
    // Installed before setIcon, this stub never reports completion, so the web address causes no
    // real request.
    uikit::UiLoader::setWebLoader([](const std::string&, uikit::UiLoader::WebDone) {});
    label->setText("12");
    label->setIcon("https://example.invalid/a.png");
    label->setTitleColor({1, 0, 0, 1});
    label->setTitleFontSize(40);
    EXPECT_EQ(title->text(), "12");
    EXPECT_EQ(label->icon(), "https://example.invalid/a.png");
    EXPECT_EQ(title->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(label->titleFontSize(), 40.0f);
}

} // namespace
