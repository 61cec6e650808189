// Stored preferences: integer, float and string values by key, held in memory and written to a
// SQLite database (the save file) by flush(). One key holds one value of one kind; setting a key
// with another kind replaces it. The database survives a crash at any moment: flush() commits
// every key changed since the last flush in one transaction (WAL journal).
//
// A stored row of a kind this build cannot read is logged once when the file opens and left on
// disk as it is: the key reads as absent (its getters answer their defaults), and writing back a
// default the key was read with is no change. The row goes only when the game sets the key to a
// value of its own or deletes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
public:
    // In memory only: nothing is written anywhere (tests, benchmarks).
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Opens (or creates) the database file and reads every stored key. On failure the
    // preferences stay unopened and the error text says what went wrong; an existing file that
    // cannot be read is never replaced. On success the values held before are replaced by the
    // file's (a file already open is flushed and closed first); missing parent folders are made.
    // Floats are stored as their 32 bits, so every value (NaN included) reads back exactly.
    struct OpenResult {
        bool ok = false;
        std::string error;
    };
    [[nodiscard]] OpenResult open(const std::filesystem::path& file);
    [[nodiscard]] bool isPersistent() const;

    [[nodiscard]] bool hasKey(std::string_view key) const;
    // The getters remember the defaults they hand out for an unreadable row (see above).
    [[nodiscard]] int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every key changed since the last flush in one transaction. With nothing changed
    // it touches no file. Returns false (and logs) when the write failed; the changes then stay
    // pending for the next flush.
    [[nodiscard]] bool flush();
    // Copies what the journal (WAL) holds into the file and empties the journal, so that older
    // versions of changed or deleted values are no longer on disk (with secure_delete, which the
    // file is opened with, their pages are zeroed). False (and logged) when it failed; in
    // memory only it does nothing. Changes not flushed yet are not written.
    [[nodiscard]] bool checkpoint();
    // The destructor flushes what is still pending (a clean stop loses nothing).
    [[nodiscard]] size_t pendingChanges() const;

    // Told about every flush that writes to the file: (false) just before its transaction begins,
    // when the values held are what the file will hold once it commits, and (true) once it has
    // committed. A crash test keeps a witness of what each flush wrote this way. Empty: none.
    using FlushWatcher = std::function<void(bool committed)>;
    void setFlushWatcher(FlushWatcher watcher);

    // Every value held, as the file stores it: kind 0 an integer (`number`), 1 a float (its 32
    // bits in `number`), 2 a string (`text`); in key order.
    struct Row {
        std::string key;
        int kind = 0;
        int64_t number = 0;
        std::string text;
    };
    [[nodiscard]] std::vector<Row> rows() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
