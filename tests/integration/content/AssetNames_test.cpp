// The names of AssetNames against the asset tree: every fixed name and every computed name over
// its whole range (the music of every fortress of the configuration, the fire sound of every
// shell kind, the muzzle flash of every tank) has its asset, unless the name may be missing;
// every literal asset name in the game's sources is one of them; and every committed effect and
// sound is one the game asks for.
#include "game/core/AssetNames.h"

#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/battle/AmmoType.h"
#include "game/battle/BattleTank.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/startup/GameBehaviours.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace Tankorb {
namespace {

namespace fs = std::filesystem;
using Folder = AssetNames::Folder;

const fs::path kAssets(TANKORB_SOURCE_ASSETS);

// The file of a name in its folder: templates are JSON, clips WAV.
fs::path fileOf(Folder folder, std::string_view name) {
    const std::string ext = folder == Folder::Sounds ? ".wav" : ".json";
    return kAssets / AssetNames::FolderPath(folder) / (std::string(name) + ext);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AssetNamesContentTest : public testsupport::EngineFixture {
protected:
    AssetNamesContentTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameBehaviours(); // the behaviours the templates name
        engine::ParticleEffect::registerBehaviour();
        auto error = DataConfig::LoadConfigsFromText(readFile(kAssets / "tankorb/kwib.json"), "kwib");
        ASSERT_FALSE(error) << error->message;
    }

    // Every name the game can ask for: the fixed ones and the computed ones over their ranges.
    static std::vector<std::pair<Folder, std::string>> everyName() {
        std::vector<std::pair<Folder, std::string>> names;
        for (const AssetNames::Name& n : AssetNames::Fixed())
            names.emplace_back(n.folder, std::string(n.name));
        for (const DOLvCheng& fortress : DataConfig::tables().trips)
            names.emplace_back(Folder::Sounds, AssetNames::MusicOfFortress(fortress.id));
        for (const DOPaoDan& ammo : DataConfig::tables().ammos)
            names.emplace_back(Folder::Sounds, AssetNames::FireSound(ammo.id));
        for (int skill : {AmmoType::AmmoSkillHole, AmmoType::AmmoSkillRobot})
            names.emplace_back(Folder::Sounds, AssetNames::FireSound(skill));
        for (const DOTank& tank : DataConfig::tables().tanks)
            names.emplace_back(Folder::BattleEffects, BattleTank::FireEffectOf(tank.id));
        for (int band = 0; band < AssetNames::TANK_FIRE_BANDS; ++band)
            names.emplace_back(Folder::BattleEffects, AssetNames::TankFireEffect(band));
        return names;
    }
};

TEST_F(AssetNamesContentTest, TheFoldersAreTheControllersResourceFolders) {
    EXPECT_EQ(AssetNames::FolderPath(Folder::Effects), GameCtrl::resEffectPath);
    EXPECT_EQ(AssetNames::FolderPath(Folder::BattleEffects), GameCtrl::resBattleEffectPath);
    EXPECT_EQ(AssetNames::FolderPath(Folder::Sounds), GameCtrl::resSourndPath);
}

TEST_F(AssetNamesContentTest, EveryNameTheGameAsksForHasItsAssetUnlessItMayBeMissing) {
    ASSERT_FALSE(DataConfig::tables().trips.empty());
    ASSERT_FALSE(DataConfig::tables().tanks.empty());
    ASSERT_FALSE(DataConfig::tables().ammos.empty());
    engine::Resources& resources = engine().resources();
    for (const auto& [folder, name] : everyName()) {
        if (AssetNames::MayBeMissing(folder, name))
            continue;
        const std::string path = std::string(AssetNames::FolderPath(folder)) + name;
        if (folder == Folder::Sounds) {
            EXPECT_NE(resources.loadClip(path), nullptr) << path << " is asked for and does not load";
        } else {
            auto load = resources.tryLoadTemplate(path);
            EXPECT_TRUE(load.value) << path << ": " << (load.missing() ? "missing" : load.error);
        }
    }
}

TEST_F(AssetNamesContentTest, EveryGeneralEffectShowsParticlesAtOnce) {
    for (const AssetNames::Name& n : AssetNames::Fixed()) {
        if (n.folder != Folder::Effects)
            continue;
        SCOPED_TRACE(std::string(n.name));
        auto load = engine().resources().tryLoadTemplate(std::string(AssetNames::FolderPath(n.folder)) +
                                                         std::string(n.name));
        ASSERT_TRUE(load.value);
        engine::GameObject& effect = scene().instantiate(*load.value);
        runSeconds(0.1);
        size_t particles = 0;
        for (engine::ParticleEffect* e : effect.getBehavioursInChildren<engine::ParticleEffect>())
            particles += e->particles().size();
        EXPECT_GT(particles, 0u);
        scene().destroyImmediate(effect);
    }
}

TEST_F(AssetNamesContentTest, OnlyTheSkillShotsFireSoundsMayBeMissing) {
    std::set<std::string> mayBeMissing;
    for (const auto& [folder, name] : everyName())
        if (AssetNames::MayBeMissing(folder, name))
            mayBeMissing.insert(name);
    EXPECT_EQ(mayBeMissing, (std::set<std::string>{"Sound_fire_ammo10", "Sound_fire_ammo11"}));
}

TEST_F(AssetNamesContentTest, EveryCommittedEffectAndSoundIsANameTheGameAsksFor) {
    std::set<fs::path> asked;
    for (const auto& [folder, name] : everyName())
        asked.insert(fileOf(folder, name));
    for (Folder folder : {Folder::Effects, Folder::BattleEffects, Folder::Sounds}) {
        const fs::path dir = kAssets / AssetNames::FolderPath(folder);
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_TRUE(asked.count(entry.path())) << entry.path() << " is not a name of AssetNames";
    }
}

// A name written out in the game's sources must be one of AssetNames, so that the content checks
// above cover it. A literal ending in "_" or a digit-less stem is the start of a computed name.
TEST_F(AssetNamesContentTest, EveryAssetNameWrittenInTheGamesSourcesIsKnown) {
    std::set<std::string> known;
    for (const auto& [folder, name] : everyName())
        known.insert(name);
    std::vector<std::string> prefixes;
    for (const AssetNames::Name& p : AssetNames::ComputedPrefixes())
        prefixes.emplace_back(p.name);
    const std::regex literal("\"((?:Sound|Effect|Robot|HBDK)_[A-Za-z0-9_]*|bgm)\"");
    const fs::path game = kAssets.parent_path() / "game";
    size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            ++seen;
            const bool isPrefix = std::find(prefixes.begin(), prefixes.end(), name) != prefixes.end();
            EXPECT_TRUE(known.count(name) || isPrefix)
                << name << " in " << fs::relative(entry.path(), game) << " is not a name of AssetNames";
        }
    }
    EXPECT_GT(seen, 30u) << "the scan finds the registry's own names";
}

} // namespace
} // namespace Tankorb
