// The synthesised sounds under assets/tankorb/sounds/: every name the battle and the screens ask
// for is there, loads through the engine as a clip of a sensible length, and the committed files
// are exactly what tools/soundgen writes.
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged, so the generator test compares files exactly. A file that cannot be
// opened reads as an empty string, so a non-empty generated sound without a committed counterpart
// shows up as a difference.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// (name, shortest, longest length in seconds): the one-shots are short; the fortress
// ambiences and the main screen's music are loops.
struct Expected {
    std::string name;
    double minSeconds, maxSeconds;
};

// The list holds 33 entries: 7 ammo shots, 19 other one-shots, 6 ambiences and the music. The
// generator test compares its file count with this size, so a sound added to the generator needs
// an entry here too.
std::vector<Expected> expectedSounds() {
    std::vector<Expected> out;
    for (int kind : {1, 2, 3, 4, 5, 10, 11})
        out.push_back({fmt::format("Sound_fire_ammo{}", kind), 0.1, 1.0});
    for (const char* name : {"Sound_glassBreak", "Sound_knockStone", "Sound_knockWood", "Sound_explosion",
                             "Sound_ammo2_explosion", "Sound_ammo5_disappearance", "Sound_inform",
                             "Sound_congratulation", "Sound_skillReady", "Sound_diamondUp", "Sound_comeBack",
                             "Sound_victory", "Sound_defeat", "Sound_tankAtBirth", "Sound_machine_skill",
                             "Sound_machine_enter", "Sound_machine_born", "Sound_flyGoldOrDiamond",
                             "Sound_fighting"})
        out.push_back({name, 0.1, 2.0});
    for (int fortress = 1; fortress <= 6; ++fortress)
        out.push_back({fmt::format("Sound_environment_{}", fortress), 4.0, 20.0});
    out.push_back({"bgm", 8.0, 60.0}); // the main screen's music

    return out;
}

TEST(Sounds, EveryNamedSoundLoadsAsAClip) {
    engine::Resources resources{fs::path(TANKORB_SOURCE_ASSETS)};
    for (const Expected& e : expectedSounds()) {
        // The name goes in without a file extension. A null clip ends the test before it is
        // dereferenced, while a wrong length is reported and the loop goes on.
        auto clip = resources.loadClip("tankorb/sounds/" + e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_GE(clip->length(), e.minSeconds) << e.name;
        EXPECT_LE(clip->length(), e.maxSeconds) << e.name;
    }
}

TEST(Sounds, CommittedFilesAreWhatTheGeneratorWrites) {
    const fs::path assets(TANKORB_SOURCE_ASSETS);
    // The tools folder is looked up beside the asset root: /src/assets leads to
    // /src/tools/soundgen/soundgen.py.
    const fs::path script = assets.parent_path() / "tools" / "soundgen" / "soundgen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // The process id keeps parallel runs apart, and the removal clears what an earlier run with
    // the same id left behind.
    const fs::path out = fs::temp_directory_path() / fmt::format("tankorb-soundgen-{}", ::getpid());
    fs::remove_all(out);
    // The quotes keep a path with spaces together as one shell argument.
    const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // This loop walks only the generated files, so it cannot notice a committed file without a
    // generated twin. The comparison of the two name sets below covers that direction.
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.insert(entry.path().filename().string());
        EXPECT_EQ(readFile(entry.path()), readFile(assets / "tankorb" / "sounds" / entry.path().filename()))
            << entry.path().filename() << " differs from tools/soundgen/soundgen.py: run the generator";
    }
    fs::remove_all(out);
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(assets / "tankorb" / "sounds"))
        committed.insert(entry.path().filename().string());
    EXPECT_EQ(committed, written) << "a sound file the generator no longer writes is still committed";
    EXPECT_EQ(written.size(), expectedSounds().size());
}

} // namespace

