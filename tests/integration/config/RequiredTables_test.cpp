// The game program given a configuration text that lacks a table it cannot run without: it stops
// with a message naming the file and a non-zero status, before the save is read or written.
#include "engine/prefs/Preferences.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test works on its own copy of the source assets, so a table can be broken without touching
// the source tree. The data directory beside the copy stays for the whole test, so a save written
// between two runs is the one the next run finds.
class RequiredTablesProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-tables-" + std::to_string(rd()));
        fs::create_directories(dir);
        assets = dir / "assets";
        fs::copy(TANKORB_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The quit option makes a healthy run end by itself, so a status of 0 means the game started
    // and stopped in order.
    testsupport::ProgramResult run() {
        return testsupport::runProgram(testsupport::gameBinaryPath(),
                                       {"--headless", "--data-dir", (dir / "data").string(), "--assets",
                                        assets.string(), "--quit-after", "2"});
    }
    json shippedTables() const {
        std::ifstream in(assets / "tankorb/kwib.json");
        return json::parse(in);
    }
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the next run reads it.
    void writeTables(const json& tables) const {
        std::ofstream(assets / "tankorb/kwib.json", std::ios::trunc) << tables.dump(1);
    }

    fs::path dir;
    fs::path assets;
};

// A player at level 3 with 1234 diamonds; each table emptied, then missing, must leave them so.
TEST_F(RequiredTablesProgramTest, AMissingOrEmptyTableStopsTheGameAndLeavesTheSave) {
    // A run with the shipped tables must succeed first, or the failures below could come from the
    // copied assets and not from the changed table.
    ASSERT_EQ(run().status, 0);
    const fs::path saveFile = dir / "data/prefs.sqlite";
    {
        // The inner block destroys this store before the game opens the same file.
        engine::Preferences save;
        ASSERT_TRUE(save.open(saveFile).ok);
        save.setInt("level", 3);
        save.setString("diamond", "1234");
        ASSERT_TRUE(save.flush());
    }
    const json shipped = shippedTables();
    for (const char* table : {"levels", "lab_tasks"}) {
        for (bool remove : {false, true}) {
            // Starting from the shipped text each time keeps exactly one table broken per run.
            json tables = shipped;
            if (remove)
                tables.erase(table);
            else
                tables[table] = json::array();
            writeTables(tables);
            auto r = run();
            const std::string what = std::string(table) + (remove ? " missing" : " empty");
            EXPECT_NE(r.status, 0) << what << "\n" << r.err;
            EXPECT_FALSE(r.timedOut) << what;
            // For the table levels the message must contain "kwib.json: /levels: ", the file and
            // then the path of the table in it.
            EXPECT_NE(r.err.find("kwib.json: /" + std::string(table) + ": "), std::string::npos)
                << what << "\n"
                << r.err;
            engine::Preferences save;
            ASSERT_TRUE(save.open(saveFile).ok);
            // The fallback of 0 differs from the stored 3, so a lost key fails too.
            EXPECT_EQ(save.getInt("level", 0), 3) << what;
            EXPECT_EQ(save.getString("diamond"), "1234") << what;
        }
    }
}

} // namespace
