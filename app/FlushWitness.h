// A witness of what the save file holds, for the crash test (--flush-witness FILE): at every
// flush of the preferences it writes FILE.pending (every value the transaction is about to make
// the file hold) before the transaction begins, and renames it to FILE once the transaction has
// committed. Both writes replace their file in one rename, so a process killed at any moment
// leaves the save holding exactly what FILE says, or what FILE.pending says when the kill fell
// between the commit and the rename.
//
// The files are JSON: {"flushes": n, "rows": {key: [kind, value]}} with the kinds and values
// as the save file stores them (0 an integer, 1 a float's 32 bits, 2 a string).
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Preferences;
}

namespace app {

class FlushWitness {
public:
    FlushWitness(engine::Preferences& prefs, std::filesystem::path file);
    ~FlushWitness();
    FlushWitness(const FlushWitness&) = delete;
    FlushWitness& operator=(const FlushWitness&) = delete;

    // The first write failure, empty while there is none.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void onFlush(bool committed);

    engine::Preferences& prefs_;
    std::filesystem::path file_;
    std::filesystem::path pending_;
    long long flushes_ = 0;
    std::string error_;
};

} // namespace app
