// The laboratories' pictures: every configured lab names its own picture and the package carries
// it, the pictures of the labs differ from one another and from the badge of the labs to come,
// and the energy bottle is drawn. (tools/icongen draws them; MenuIcons_test checks that the
// committed files are what it draws.)
#include "engine/render/ImageLoader.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

namespace fs = std::filesystem;

class LabIconsTest : public testsupport::EngineFixture {
protected:
    LabIconsTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigs();
        ASSERT_FALSE(error) << error->message;
    }
    static engine::DecodedImage decode(const std::string& name) {
        std::string error;
        auto image = engine::ImageLoader::loadFile(
            fs::path(TANKORB_SOURCE_ASSETS) / "UI" / "Tankorb" / "icons" / (name + ".svg"), &error);
        EXPECT_TRUE(image) << name << ": " << error;
        return image ? *image : engine::DecodedImage{};
    }
    // Mean absolute difference of two pictures of one size, 0..255.
    static double difference(const engine::DecodedImage& a, const engine::DecodedImage& b) {
        EXPECT_EQ(a.rgba.size(), b.rgba.size());
        double sum = 0.0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
            sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return a.rgba.empty() ? 0.0 : sum / double(a.rgba.size());
    }
    // The share of pixels that are drawn (not transparent).
    static double coverage(const engine::DecodedImage& image) {
        size_t drawn = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            drawn += image.rgba[i] > 32 ? 1 : 0;
        return image.rgba.empty() ? 0.0 : double(drawn) / double(image.width * image.height);
    }
};

TEST_F(LabIconsTest, EveryLabHasItsOwnPictureInThePackageAndThePicturesDiffer) {
    ASSERT_GE(DataConfig::LAB_COUNT(), 2);
    std::set<std::string> names;
    std::vector<engine::DecodedImage> pictures{decode("lab_icon_more")};
    for (int id = 1; id <= DataConfig::LAB_COUNT(); ++id) {
        const DOLab* lab = DataConfig::GetLab(id);
        ASSERT_NE(lab, nullptr) << id;
        EXPECT_TRUE(names.insert(lab->icon).second) << "lab " << id << " shares " << lab->icon;
        EXPECT_EQ(TankorbUI::UI_ItemUrl(lab->icon), "ui://Tankorb/" + lab->icon);
        pictures.push_back(decode(lab->icon));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_GT(coverage(pictures[i]), 0.5) << "a round badge fills most of its box: " << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(difference(pictures[i], pictures[j]), 8.0) << i << " looks like " << j;
    }
    EXPECT_NE(TankorbUI::UI_ItemUrl("lab_icon_more"), "");
    EXPECT_NE(TankorbUI::UI_ItemUrl("energy_bottle"), "");
    EXPECT_GT(coverage(decode("energy_bottle")), 0.3);
}

} // namespace
} // namespace Tankorb
