/*
 * Mirrors each flush of the preferences into JSON files. The watcher is called with false to write
 * the pending file and with true to rename it to the final name; failures are kept in error_,
 * first one only.
 */
#include "app/FlushWitness.h"

#include "engine/prefs/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace app {

namespace fs = std::filesystem;

FlushWitness::FlushWitness(engine::Preferences& prefs, fs::path file)
    : prefs_(prefs), file_(std::move(file)), pending_(file_.string() + ".pending") {
    prefs_.setFlushWatcher([this](bool committed) { onFlush(committed); });
}

FlushWitness::~FlushWitness() {
    // The watcher captures this object, so it must be gone before the object is.
    prefs_.setFlushWatcher(nullptr);
}

void FlushWitness::onFlush(bool committed) {
    std::error_code ec;
    if (committed) {
        fs::rename(pending_, file_, ec);
        if (ec && error_.empty())
            error_ = "cannot write " + file_.string() + ": " + ec.message();
        return;
    }
    nlohmann::json rows = nlohmann::json::object();
    for (const engine::Preferences::Row& row : prefs_.rows()) {
        if (row.kind == 2)
            rows[row.key] = {row.kind, row.text};
        else
            rows[row.key] = {row.kind, row.number};
    }
    // Counted when the pending file is written, so a flush that never commits still uses up a
    // number.
    const nlohmann::json witness = {{"flushes", ++flushes_}, {"rows", rows}};
    const fs::path temporary = pending_.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << witness.dump();
        if (!out && error_.empty())
            error_ = "cannot write " + temporary.string();
    }
    // The inner block has closed the stream by now, so the renamed file has its full content.
    fs::rename(temporary, pending_, ec);
    if (ec && error_.empty())
        error_ = "cannot write " + pending_.string() + ": " + ec.message();
}

} // namespace app
