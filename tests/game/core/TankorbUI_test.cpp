// The UI side of the controller's helpers: item URLs and sound clips of package items, and the UI
// strings of the current language handed to the toolkit, so that components built after a
// language change speak the new language.
#include "game/core/TankorbUI.h"

#include "engine/audio/AudioClip.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "game/ui/BaseSprite.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTranslation.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

using nlohmann::json;

// A valid mono 16-bit PCM WAV file of `samples` silent samples.
std::string silentWav(uint32_t samples) {
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string w = "RIFF";
    le(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);     // PCM
    le(w, 1, 2);     // mono
    le(w, 8000, 4);  // sample rate
    le(w, 16000, 4); // byte rate
    le(w, 2, 2);     // block align
    le(w, 16, 2);    // bits
    w += "data";
    le(w, samples * 2, 4);
    w.append(samples * 2, '\0');
    return w;
}

class TankorbUITest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeFile("UI/Tankorb/click.wav", silentWav(800));
        writePackage(
            "Tankorb",
            {{{"name", "Hello"}, {"type", "component"}, {"file", "Hello.json"}},
             {{"name", "icon_tank1"}, {"type", "image"}, {"size", {8, 8}}, {"shape", {{"color", "#FF0000"}}}},
             {{"name", "click"}, {"type", "sound"}, {"file", "click.wav"}}},
            {{"Hello.json",
              {{"size", {200, 50}}, {"children", {{{"type", "text"}, {"name", "txt"}, {"text", "?"}}}}}}});
        writeFile("UIStrings_cn.xml", R"(<resources><string name="Hello-txt">你好</string></resources>)");
        writeFile("UIStrings_en.xml", R"(<resources><string name="Hello-txt">Hello</string></resources>)");
    }
    static std::string builtText() {
        EXPECT_TRUE(BaseSprite::LoadPackage("Tankorb"));
        auto hello = uikit::UiPackage::createObject("Tankorb", "Hello");
        auto* txt = hello ? hello->as<uikit::UiComponent>()->getChild("txt") : nullptr;
        return txt ? txt->text() : "<none>";
    }
};

TEST_F(TankorbUITest, ItemUrlsLoadThePackageOnFirstUseAndAnswerEmptyForMissingItems) {
    EXPECT_EQ(uikit::UiPackage::getByName("Tankorb"), nullptr);
    EXPECT_EQ(TankorbUI::UI_ItemUrl("icon_tank1"), "ui://Tankorb/icon_tank1");
    EXPECT_NE(uikit::UiPackage::getByName("Tankorb"), nullptr);
    EXPECT_EQ(TankorbUI::UI_ItemUrl("icon_tank99"), "");
    EXPECT_EQ(TankorbUI::UI_ItemUrl("Tankorb", "Hello"), "ui://Tankorb/Hello");
    EXPECT_EQ(TankorbUI::UI_ItemUrl("NoPackage", "Hello"), "");
}

TEST_F(TankorbUITest, AudioUrlAnswersTheClipOfASoundItemOnly) {
    auto clip = TankorbUI::UI_AudioUrl("click");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.1, 1e-3);
    EXPECT_EQ(TankorbUI::UI_AudioUrl("icon_tank1"), nullptr); // an image is no sound
    EXPECT_EQ(TankorbUI::UI_AudioUrl("nothing"), nullptr);
    EXPECT_EQ(TankorbUI::UI_AudioUrl("NoPackage", "click"), nullptr);
}

TEST_F(TankorbUITest, ComponentsBuiltAfterALanguageChangeTakeTheNewLanguagesTexts) {
    GameCtrl::InitLanguage("en");
    EXPECT_EQ(TankorbUI::appliedUIStrings(), "UIStrings_en");
    EXPECT_EQ(builtText(), "Hello");
    auto before = uikit::UiPackage::createObject("Tankorb", "Hello");

    GameCtrl::InitLanguage("cn");
    EXPECT_EQ(TankorbUI::appliedUIStrings(), "UIStrings_cn");
    EXPECT_EQ(builtText(), "你好");
    // Already built: keeps its text until it is built again.
    EXPECT_EQ(before->as<uikit::UiComponent>()->getChild("txt")->text(), "Hello");
}

TEST_F(TankorbUITest, AMissingOrMalformedStringsResourceLeavesTheCurrentSourceInForce) {
    GameCtrl::InitLanguage("en");
    writeFile("UIStrings_en.xml", "<resources><string name=\"Hello-txt\">broken</resources>");
    clearLog();
    TankorbUI::SetCurrentLanguage();
    EXPECT_TRUE(logged("UIStrings_en:1:")); // the source and the position of the fault
    EXPECT_EQ(builtText(), "Hello");

    std::filesystem::remove(tempDir() / "UIStrings_cn.xml");
    GameCtrl::InitLanguage("cn");
    EXPECT_EQ(TankorbUI::appliedUIStrings(), "UIStrings_en");
    EXPECT_EQ(builtText(), "Hello");
}

} // namespace
} // namespace Tankorb
