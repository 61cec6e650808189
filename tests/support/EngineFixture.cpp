/*
 * Builds and tears down the engine around each test. SetUp clears static state, hooks the log,
 * makes a private folder and only then creates the engine. TearDown undoes this with the engine
 * going first. The frame helpers step that same engine, so they work only between the two calls.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace testsupport {
namespace {
std::filesystem::path makeTempDir() {
    // The process id separates test programs running in parallel, and the counter separates
    // fixtures within one process.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("tankorb-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}
} // namespace

void EngineFixture::SetUp() {
    engine::StaticState::resetAll();
    // Every line is captured, whichever build the game under test decides it is.
    engine::setLogForced(true);
    logLines_.clear();
    // The sink holds this fixture's address, so TearDown must replace it before the fixture dies.
    engine::setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
    tempDir_ = makeTempDir();
    engine::EngineConfig config;
#ifdef TANKORB_SOURCE_ASSETS
    config.assetRoot = useSourceAssets ? std::filesystem::path(TANKORB_SOURCE_ASSETS) : tempDir_;
#else
    config.assetRoot = tempDir_;
#endif
    config.headless = true;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
}

void EngineFixture::TearDown() {
    engine_.reset();
    engine::StaticState::resetAll();
    engine::setLogSink({});
    std::error_code ec;
    // The error_code overload reports a failed deletion in ec instead of throwing.
    std::filesystem::remove_all(tempDir_, ec);
}

engine::Scene& EngineFixture::scene() {
    return engine_->scene();
}

std::filesystem::path EngineFixture::writeFile(std::string_view relativePath, std::string_view contents) {
    std::filesystem::path file = tempDir_ / std::filesystem::path(relativePath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
}

void EngineFixture::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        engine_->runFrame();
}

void EngineFixture::runSeconds(double s) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    const double until = engine_->time().unscaledTime() + s - 1e-9;
    while (engine_->time().unscaledTime() < until)
        engine_->runFrame();
}

bool EngineFixture::logged(std::string_view text) const {
    for (const auto& line : logLines_)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace testsupport
