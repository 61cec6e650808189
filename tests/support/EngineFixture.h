// A fresh headless engine per test: in-memory preferences, a seeded random source, the asset
// root in a temporary folder (or the source tree's assets), and every process-wide state reset
// before and after. Log lines are captured in logLines().
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() = default;

    void SetUp() override;
    void TearDown() override;

    // Set in the derived fixture's constructor to use the source tree's assets as the root.
    bool useSourceAssets = false;
    unsigned long long seed = 12345;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] engine::Scene& scene();
    // The temporary folder (the asset root unless useSourceAssets).
    [[nodiscard]] const std::filesystem::path& tempDir() const { return tempDir_; }
    // Writes a file under the temporary folder, creating folders; returns its path.
    std::filesystem::path writeFile(std::string_view relativePath, std::string_view contents);

    void runFrames(int n);
    // Runs whole frames until at least `s` more seconds of unscaled engine time have passed.
    void runSeconds(double s);

    [[nodiscard]] const std::vector<std::string>& logLines() const { return logLines_; }
    // Whether a captured log line contains `text`.
    [[nodiscard]] bool logged(std::string_view text) const;
    void clearLog() { logLines_.clear(); }

private:
    std::filesystem::path tempDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> logLines_;
};

} // namespace testsupport
