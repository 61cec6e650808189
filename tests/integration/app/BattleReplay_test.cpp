// Replays of measured chapters through the real binary: the chapter generator records, per
// chapter, the seeds with which the built-in player cleared it (tools/kwibgen/
// chapters_measured.json). A handful of chapters spread over the table are played again with
// those seeds; each must be won within its fire_count for at least half of its seeds, so a
// change to the battle that makes the content unwinnable shows here.
#include "support/ProgramRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kChaptersToReplay = 5;
constexpr size_t kSeedsPerChapter = 4;
constexpr size_t kParallelRuns = 4;

// TANKORB_CHAPTERS_MEASURED names another measured file (a validator run not yet committed).
fs::path measuredFile() {
    if (const char* other = std::getenv("TANKORB_CHAPTERS_MEASURED"); other && *other)
        return other;
    return fs::path(TANKORB_SOURCE_ASSETS).parent_path() / "tools/kwibgen/chapters_measured.json";
}

struct Measured {
    int id = 0;
    int fireCount = 0;
    std::vector<unsigned long long> seeds;
};

// The file maps chapter ids (as text) to {"fire_count", "seeds": [...], ...}, at the top or
// under "chapters".
std::vector<Measured> readMeasured(const nlohmann::json& root) {
    const nlohmann::json& table =
        root.contains("chapters") && root["chapters"].is_object() ? root["chapters"] : root;
    std::vector<Measured> out;
    for (const auto& [key, entry] : table.items()) {
        if (!entry.is_object() || !entry.contains("seeds"))
            continue;
        Measured m;
        m.id = std::stoi(key);
        m.fireCount = entry.value("fire_count", 0);
        for (const auto& seed : entry["seeds"])
            m.seeds.push_back(seed.get<unsigned long long>());
        if (!m.seeds.empty())
            out.push_back(std::move(m));
    }
    std::sort(out.begin(), out.end(), [](const Measured& a, const Measured& b) { return a.id < b.id; });
    return out;
}

TEST(BattleReplayTest, MeasuredChaptersAreWonWithinTheirShellsForAtLeastHalfTheirSeeds) {
    if (!fs::exists(measuredFile()))
        GTEST_SKIP() << measuredFile()
                     << " does not exist yet: the chapter generator has not measured the chapters";
    std::ifstream in(measuredFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<Measured> measured = readMeasured(nlohmann::json::parse(text.str()));
    ASSERT_FALSE(measured.empty()) << measuredFile() << " holds no chapter with seeds";

    // Chapters spread evenly over the table, the first and the last included.
    std::vector<Measured> chosen;
    for (size_t i = 0; i < kChaptersToReplay && i < measured.size(); ++i) {
        const size_t at = measured.size() == 1 ? 0 : i * (measured.size() - 1) / (kChaptersToReplay - 1);
        if (chosen.empty() || chosen.back().id != measured[at].id)
            chosen.push_back(measured[at]);
    }

    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("tankorb-replay-" + std::to_string(rd()));
    struct Run {
        int chapter;
        unsigned long long seed;
        std::vector<std::string> args;
        testsupport::ProgramResult result;
    };
    std::vector<Run> runs;
    for (const Measured& m : chosen)
        for (size_t s = 0; s < m.seeds.size() && s < kSeedsPerChapter; ++s) {
            const std::string save = (dir / (std::to_string(m.id) + "-" + std::to_string(s))).string();
            // Challenge mode: the shells are exactly the chapter's fire_count.
            runs.push_back({m.id,
                            m.seeds[s],
                            {"--headless", "--data-dir", save, "--battle", std::to_string(m.id), "--autoplay",
                             "--seed", std::to_string(m.seeds[s]), "--mode", "tz", "--report", "-"},
                            {}});
        }
    // A few programs at a time: the machine is shared.
    for (size_t first = 0; first < runs.size(); first += kParallelRuns) {
        std::vector<std::future<testsupport::ProgramResult>> batch;
        for (size_t i = first; i < runs.size() && i < first + kParallelRuns; ++i)
            batch.push_back(std::async(std::launch::async, [&args = runs[i].args] {
                return testsupport::runProgram(testsupport::gameBinaryPath(), args,
                                               std::chrono::seconds(180));
            }));
        for (size_t i = 0; i < batch.size(); ++i)
            runs[first + i].result = batch[i].get();
    }

    for (const Measured& m : chosen) {
        int played = 0, won = 0;
        std::string lines;
        for (const Run& run : runs) {
            if (run.chapter != m.id)
                continue;
            const testsupport::ProgramResult& r = run.result;
            ++played;
            ASSERT_EQ(r.status, 0) << "chapter " << m.id << " seed " << run.seed << ": " << r.err;
            const auto rep = nlohmann::json::parse(r.out);
            const bool victory = rep["verdict"] == "victory" && rep["shots"].get<int>() <= m.fireCount;
            won += victory ? 1 : 0;
            lines += "\n  seed " + std::to_string(run.seed) + ": " + rep["verdict"].get<std::string>() +
                     " after " + std::to_string(rep["shots"].get<int>()) + " shots";
        }
        EXPECT_GE(2 * won, played) << "chapter " << m.id << " (fire_count " << m.fireCount << ") won " << won
                                   << " of " << played << lines;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
