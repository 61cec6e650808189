// A restart of the game on one save file, for tests of what survives it. The constructor opens
// the save file in the running engine's preferences; restart() flushes them (as the once-a-second
// save does), forgets every process-wide state (models, configuration tables, event bus), and
// makes a new engine whose preferences open the same file, with the configuration tables loaded
// again from `kwib`. The new engine is the current one until this object goes; keep the first
// engine alive as long as this object.
#pragma once

#include "engine/runtime/Engine.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace testsupport {

class SaveFileRestart {
public:
    // Asserts (gtest) that the file opens.
    SaveFileRestart(engine::Engine& running, std::filesystem::path file);
    ~SaveFileRestart();
    SaveFileRestart(const SaveFileRestart&) = delete;
    SaveFileRestart& operator=(const SaveFileRestart&) = delete;

    // The engine of the restarted game (also reached through engine::Engine::get()).
    engine::Engine& restart(std::string_view kwib);

private:
    engine::Engine* running_;
    std::filesystem::path file_;
    std::unique_ptr<engine::Engine> next_;
};

} // namespace testsupport
