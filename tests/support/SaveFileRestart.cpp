/*
 * Acts out a quit and relaunch inside one process by swapping engine objects over the same
 * preferences file.
 */
#include "support/SaveFileRestart.h"

#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"

#include <gtest/gtest.h>

namespace testsupport {

SaveFileRestart::SaveFileRestart(engine::Engine& running, std::filesystem::path file)
    : running_(&running), file_(std::move(file)) {
    const auto opened = running_->prefs().open(file_);
    EXPECT_TRUE(opened.ok) << opened.error;
}

SaveFileRestart::~SaveFileRestart() = default;

engine::Engine& SaveFileRestart::restart(std::string_view kwib) {
    // The first restart flushes the engine given to the constructor, later ones the engine made by
    // the restart before.
    engine::Engine& last = next_ ? *next_ : *running_;
    EXPECT_TRUE(last.prefs().flush());
    EXPECT_EQ(last.prefs().pendingChanges(), 0u);
    // Comes before the tables are loaded below, or it would wipe them again.
    engine::StaticState::resetAll();
    engine::EngineConfig config = running_->config();
    auto next = std::make_unique<engine::Engine>(config);
    const auto opened = next->prefs().open(file_);
    EXPECT_TRUE(opened.ok) << opened.error;
    auto error = Tankorb::DataConfig::LoadConfigsFromText(kwib, "kwib-restart");
    EXPECT_FALSE(error) << error->message;
    // Destroys the engine of the previous restart, so references to that one end here.
    next_ = std::move(next);
    return *next_;
}

} // namespace testsupport
