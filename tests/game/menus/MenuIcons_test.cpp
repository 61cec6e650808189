// The pictures of the diamond, the tanks, the fortresses and the shell kinds: the committed files
// are what tools/icongen draws, every tank, fortress and shell kind of the configuration names its
// own picture and the package carries it, the tank pictures differ from their neighbours and grow
// along the tank order, and no two shell kinds look alike.
#include "engine/render/ImageLoader.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "support/EngineFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

namespace fs = std::filesystem;

// These tests check the menu pictures at three levels: the generator script confirms the committed
// files, the configuration's icon names are matched against the package, and the decoded pixels
// are compared. The pixel tests read the SVG files straight from the source assets folder, while
// the name test goes through the UI package. Two measures serve the pixel tests: coverage, for how
// much of a picture is drawn, and difference, for how far two pictures are apart.
fs::path menuIconsFolder() {
    return fs::path(TANKORB_SOURCE_ASSETS) / "UI" / "Tankorb" / "icons";
}

TEST(MenuIconsGenerator, CommittedPicturesAreWhatTheGeneratorDraws) {
    const fs::path script =
        fs::path(TANKORB_SOURCE_ASSETS).parent_path() / "tools" / "icongen" / "icongen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    // A machine without python3 skips the test instead of failing it.
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // The quotes keep a path with spaces in one piece, and 2>&1 brings the script's error output
    // into the text shown on failure.
    const std::string command = "python3 '" + script.string() + "' --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[4096];
    // The output is read to its end before pclose, so the script cannot block on a full pipe while
    // the test waits for it to exit.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        said.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << said << "run tools/icongen/icongen.py";
}

class MenuIconsTest : public testsupport::EngineFixture {
protected:
    // Set in the constructor because gtest calls SetUp only afterwards, so the flag is in place
    // when EngineFixture::SetUp runs.
    MenuIconsTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigs();
        ASSERT_FALSE(error) << error->message;
    }
    // The share of pixels of the picture that are drawn (not transparent).
    static double coverage(const engine::DecodedImage& image) {
        // The pixels are four bytes each with alpha last, hence the start at 3 and the step of 4.
        // Alpha up to 32 counts as not drawn, which leaves out faint edges. In a 100 x 100
        // picture, 1200 drawn pixels give 0.12.
        size_t drawn = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            drawn += image.rgba[i] > 32 ? 1 : 0;
        return double(drawn) / double(image.width * image.height);
    }
    // Mean absolute difference of two pictures of one size, 0..255.
    static double difference(const engine::DecodedImage& a, const engine::DecodedImage& b) {
        // All four channels count, alpha included, and so do transparent pixels. If one channel
        // differs by 8 everywhere and the other three are equal, the result is 8 / 4 = 2.0. The
        // loop runs over the bytes of a, so b must have at least as many.
        double sum = 0.0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return sum / double(a.rgba.size());
    }
    static engine::DecodedImage decodeIcon(const std::string& name) {
        std::string error;
        auto image = engine::ImageLoader::loadFile(menuIconsFolder() / (name + ".svg"), &error);
        EXPECT_TRUE(image) << name << ": " << error;
        // A picture that fails to load has already been reported above; the empty image lets the
        // caller go on to its own checks.
        return image ? *image : engine::DecodedImage{};
    }
};

TEST_F(MenuIconsTest, EveryTankAndFortressNamesItsOwnPictureAndThePackageHasIt) {
    // One set serves tanks, fortresses and shell kinds alike, so a fortress that reuses a tank's
    // picture fails as well.
    std::set<std::string> names;
    ASSERT_EQ(DataConfig::TANK_COUNT(), 40);
    for (int id = 1; id <= DataConfig::TANK_COUNT(); ++id) {
        const DOTank* tank = DataConfig::GetTank(id);
        ASSERT_NE(tank, nullptr) << id;
        // insert gives false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(tank->icon).second) << "tank " << id << " shares " << tank->icon;
        EXPECT_EQ(TankorbUI::UI_ItemUrl(tank->icon), "ui://Tankorb/" + tank->icon);
    }
    // At least one row is required, or the loop below would pass without checking a thing.
    ASSERT_GE(DataConfig::LV_CHENG_COUNT(), 1);
    for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id) {
        const DOLvCheng* fort = DataConfig::GetLvCheng(id);
        ASSERT_NE(fort, nullptr) << id;
        EXPECT_TRUE(names.insert(fort->icon).second) << "fortress " << id << " shares " << fort->icon;
        EXPECT_EQ(TankorbUI::UI_ItemUrl(fort->icon), "ui://Tankorb/" + fort->icon);
    }
    ASSERT_GE(DataConfig::AMMO_COUNT(), 1);
    for (int id = 1; id <= DataConfig::AMMO_COUNT(); ++id) {
        const DOPaoDan* kind = DataConfig::GetPaoDan(id);
        ASSERT_NE(kind, nullptr) << id;
        EXPECT_TRUE(names.insert(kind->icon).second) << "shell kind " << id << " shares " << kind->icon;
        EXPECT_EQ(TankorbUI::UI_ItemUrl(kind->icon), "ui://Tankorb/" + kind->icon);
    }
    EXPECT_NE(TankorbUI::UI_ItemUrl("diamond"), "");
}

TEST_F(MenuIconsTest, TankPicturesDifferFromTheirNeighboursAndGrowAlongTheTankOrder) {
    std::vector<engine::DecodedImage> tanks;
    for (int id = 1; id <= DataConfig::TANK_COUNT(); ++id)
        tanks.push_back(decodeIcon(DataConfig::GetTank(id)->icon));
    for (size_t i = 1; i < tanks.size(); ++i) {
        // The index counts from 0, so i + 1 is the tank's id in the failure message.
        SCOPED_TRACE(i + 1);
        // difference walks both pictures byte by byte, so their sizes must agree first.
        ASSERT_EQ(tanks[i].width, tanks[0].width);
        ASSERT_EQ(tanks[i].height, tanks[0].height);
        EXPECT_GT(difference(tanks[i], tanks[i - 1]), 2.0) << "looks like the tank before it";
        // Equal coverage is allowed between neighbours; the check after the loop demands real
        // growth over the whole row.
        EXPECT_GE(coverage(tanks[i]), coverage(tanks[i - 1])) << "smaller than the tank before it";
    }
    // If the first tank covers 0.30 of its picture, the last must cover more than 0.39.
    EXPECT_GT(coverage(tanks.back()), coverage(tanks.front()) * 1.3);
    // The fortresses differ from one another too.
    std::vector<engine::DecodedImage> forts;
    for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id)
        forts.push_back(decodeIcon(DataConfig::GetLvCheng(id)->icon));
    // Each fortress is compared only with the one before it.
    for (size_t i = 1; i < forts.size(); ++i)
        EXPECT_GT(difference(forts[i], forts[i - 1]), 4.0) << "fortress " << i + 1;
}

TEST_F(MenuIconsTest, EveryShellKindLooksUnlikeEveryOtherAndFillsItsPicture) {
    std::vector<engine::DecodedImage> kinds;
    for (int id = 1; id <= DataConfig::AMMO_COUNT(); ++id)
        kinds.push_back(decodeIcon(DataConfig::GetPaoDan(id)->icon));
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GT(coverage(kinds[i]), 0.12) << "too small to tell at a glance";
        // Taking only j below i compares each pair once and no kind with itself: four kinds give
        // six comparisons.
        for (size_t j = 0; j < i; ++j) {
            ASSERT_EQ(kinds[i].rgba.size(), kinds[j].rgba.size());
            EXPECT_GT(difference(kinds[i], kinds[j]), 6.0) << "looks like kind " << j + 1;
        }
    }
}

} // namespace
} // namespace Tankorb
