/*
 * Checks Preferences as a typed key-value store, first in memory and then over an SQLite file.
 * Sets and deletes change the memory and count as pending until flush writes them in one
 * transaction, so most file tests write in one scope, close it and read back through a new object.
 * Separate SQLite connections look at the file, change rows or hold the write lock, to show what a
 * flush really does. The last groups kill a writing process at random moments and check that rows
 * of an unknown kind are kept until the game replaces or deletes them.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"
#include "engine/util/Random.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A fresh folder per test, removed afterwards.
class PreferencesFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tankorb-prefs-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the string's own
        // writable buffer. The folder is stored only after this has succeeded.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot turn a passed test into
        // a failed one.
        fs::remove_all(dir_, ec);
    }
    [[nodiscard]] fs::path file() const { return dir_ / "prefs.db"; }

    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Rows on disk, read by a separate connection.
    [[nodiscard]] long long rowsOnDisk() const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
        // Stays -1 when no row comes back, so a failed query is not taken for an empty table.
        long long n = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            n = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }

    fs::path dir_;
};

TEST(PreferencesTest, KeepsOneValueOfOneKindPerKey) {
    Preferences p;
    // Never opened, so this store works in memory only.
    EXPECT_FALSE(p.isPersistent());
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a", 7), 7);
    EXPECT_EQ(p.getString("a", "dflt"), "dflt");

    p.setInt("a", 3);
    EXPECT_TRUE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a"), 3);
    // Another kind reads as the default.
    EXPECT_EQ(p.getFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("a", "x"), "x");

    // Setting another kind replaces the value.
    p.setString("a", "text");
    EXPECT_EQ(p.getString("a"), "text");
    EXPECT_EQ(p.getInt("a", -1), -1);
    p.setFloat("a", 2.25f);
    EXPECT_EQ(p.getFloat("a"), 2.25f);
    EXPECT_EQ(p.getString("a", "gone"), "gone");

    p.deleteKey("a");
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getFloat("a", 9.0f), 9.0f);
}

TEST(PreferencesTest, CountsOnlyRealChangesAsPending) {
    Preferences p;
    EXPECT_EQ(p.pendingChanges(), 0u);
    p.setInt("i", 1);
    p.setInt("i", 2); // same key again: still one change
    p.setString("s", "a");
    EXPECT_EQ(p.pendingChanges(), 2u);
    // Flushing without a file succeeds and still clears the count.
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.pendingChanges(), 0u);

    // The same value and kind again is no change.
    p.setInt("i", 2);
    p.setString("s", "a");
    p.deleteKey("missing");
    EXPECT_EQ(p.pendingChanges(), 0u);

    // Same number in another kind is a change; so are float bits that compare equal as numbers.
    p.setFloat("i", 2.0f);
    p.setFloat("z", 0.0f);
    EXPECT_TRUE(p.flush());
    // 0.0f == -0.0f is true, but the sign bit differs, so a store comparing with == would miss
    // this change.
    p.setFloat("z", -0.0f);
    EXPECT_EQ(p.pendingChanges(), 1u);
    // "z" is already pending, so the deletion of "s" makes two.
    p.deleteKey("s");
    EXPECT_EQ(p.pendingChanges(), 2u);
    p.deleteAll();
    EXPECT_EQ(p.pendingChanges(), 1u); // one full clear replaces the key changes
    p.setInt("after", 1);
    EXPECT_EQ(p.pendingChanges(), 2u);
}

TEST_F(PreferencesFileTest, EveryKindSurvivesAReopenExactly) {
    // The length is given because a plain C string would end at the NUL and keep only "a".
    const std::string withNul("a\0b", 3);
    struct IntCase {
        const char* key;
        int32_t value;
    };
    struct FloatCase {
        const char* key;
        float value;
    };
    struct StringCase {
        const char* key;
        std::string value;
    };
    const IntCase ints[] = {{"zero", 0}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"neg", -42}};
    const FloatCase floats[] = {{"tenth", 0.1f},    {"third", 1.0f / 3.0f},
                                {"big", FLT_MAX},   {"tiny", std::numeric_limits<float>::denorm_min()},
                                {"negzero", -0.0f}, {"inf", std::numeric_limits<float>::infinity()}};
    const StringCase strings[] = {{"empty", ""},
                                  {"cn", "坦克球 钻石"},
                                  {"emoji", "\xF0\x9F\x9A\x80 rocket"},
                                  {"json", "{\"a\":[1,2],\"q\":\"'\"}"},
                                  {"nul", withNul},
                                  {"ключ", "значение"}};
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        EXPECT_TRUE(p.isPersistent());
        for (const auto& c : ints) {
            p.setInt(c.key, c.value);
        }
        for (const auto& c : floats) {
            p.setFloat(c.key, c.value);
        }
        for (const auto& c : strings) {
            p.setString(c.key, c.value);
        }
        // Kept out of the table because only being a NaN is checked after the reopen, not the
        // exact bits.
        p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(p.flush());
    }
    Preferences p;
    const auto opened = p.open(file());
    ASSERT_TRUE(opened.ok) << opened.error;
    for (const auto& c : ints) {
        // The defaults here and below are values no case stores. With a default of 0, a lost
        // "zero" would still pass.
        EXPECT_EQ(p.getInt(c.key, 12345), c.value) << c.key;
    }
    for (const auto& c : floats) {
        const float v = p.getFloat(c.key, 12345.0f);
        // Compares bits, since == would accept 0.0 for the stored -0.0.
        EXPECT_EQ(std::memcmp(&v, &c.value, sizeof v), 0) << c.key << " read " << v;
    }
    for (const auto& c : strings) {
        EXPECT_EQ(p.getString(c.key, "?"), c.value) << c.key;
    }
    EXPECT_TRUE(std::isnan(p.getFloat("nan")));
    // Loading the rows must not count as changing them.
    EXPECT_EQ(p.pendingChanges(), 0u);
}

TEST_F(PreferencesFileTest, ChangesOfKindAndDeletionsAreWrittenAndOnlyChangedKeysAreTouched) {
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        p.setInt("kind", 5);
        p.setString("doomed", "x");
        p.setInt("other", 1);
        ASSERT_TRUE(p.flush());

        // Another writer changes "other" on disk; a flush that does not change "other" here
        // must leave that row alone.
        sqlite3* db = nullptr;
        // The first store stays open and still holds 1 for "other", so its memory and the file now
        // disagree.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "UPDATE prefs SET value = 99 WHERE key = 'other'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);

        p.setString("kind", "now text");
        p.deleteKey("doomed");
        ASSERT_TRUE(p.flush());
    }
    Preferences p;
    ASSERT_TRUE(p.open(file()).ok);
    EXPECT_EQ(p.getString("kind"), "now text");
    EXPECT_EQ(p.getInt("kind", -1), -1);
    EXPECT_FALSE(p.hasKey("doomed"));
    // A flush that rewrote every key would have put the 1 back.
    EXPECT_EQ(p.getInt("other"), 99);
}

TEST_F(PreferencesFileTest, FlushWithoutChangesCommitsNothing) {
    Preferences p;
    ASSERT_TRUE(p.open(file()).ok);
    p.setInt("a", 1);
    p.setString("b", "two");
    ASSERT_TRUE(p.flush());

    // data_version, read on a second connection, moves whenever anyone else commits.
    sqlite3* watcher = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &watcher), SQLITE_OK);
    // SQLite does not move this number for commits made on the asking connection, so it has to be
    // read through the watcher and not through the store. Finalizing the statement each time ends
    // its read.
    auto dataVersion = [&] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const long long v = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    };
    const long long before = dataVersion();
    // Same values and kinds as on disk, so nothing is pending and the flush must not even commit
    // an empty transaction.
    p.setInt("a", 1);
    p.setString("b", "two");
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(dataVersion(), before);
    p.setInt("a", 2);
    EXPECT_TRUE(p.flush());
    EXPECT_NE(dataVersion(), before);
    sqlite3_close(watcher);
}

TEST_F(PreferencesFileTest, DeleteAllThenFlushEmptiesTheFile) {
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        for (int i = 0; i < 20; ++i) {
            p.setInt("k" + std::to_string(i), i);
        }
        ASSERT_TRUE(p.flush());
    }
    ASSERT_EQ(rowsOnDisk(), 20);
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        EXPECT_EQ(p.getInt("k19"), 19);
        p.deleteAll();
        EXPECT_FALSE(p.hasKey("k19"));
        // Set after the clear but written by the same flush, so the clear has to reach the file
        // before the new key does. In the other order "kept" would be wiped as well.
        p.setString("kept", "after the clear");
        ASSERT_TRUE(p.flush());
    }
    EXPECT_EQ(rowsOnDisk(), 1);
    Preferences p;
    ASSERT_TRUE(p.open(file()).ok);
    EXPECT_FALSE(p.hasKey("k0"));
    EXPECT_EQ(p.getString("kept"), "after the clear");
}

TEST_F(PreferencesFileTest, ClosingWritesWhatIsStillPending) {
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        // No flush follows; the destructor at the end of the scope has to write it.
        p.setInt("late", 8);
    }
    Preferences p;
    ASSERT_TRUE(p.open(file()).ok);
    EXPECT_EQ(p.getInt("late"), 8);
}

TEST_F(PreferencesFileTest, UnreadableFilesAreReportedAndLeftIntact) {
    struct Case {
        const char* name;
        std::string content;
    };
    std::string truncatedHeader = "SQLite format 3";
    // The terminator is added by hand because the string copied from the literal leaves it out.
    // With it the text is the 16-byte mark that opens an SQLite file, so this case gets past a
    // check of the mark alone and must be refused for what follows it.
    truncatedHeader.push_back('\0');
    truncatedHeader += std::string(200, '\x7f');
    const Case cases[] = {
        {"text.db", "these are my notes, not a database\n"},
        {"header.db", truncatedHeader},
        {"binary.db", std::string(4096, '\xAB')},
    };
    std::vector<std::string> logged;
    // The sink refers to the local vector, so the previous one is put back before the vector goes.
    auto previous = engine::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    for (const Case& c : cases) {
        const fs::path path = dir_ / c.name;
        {
            std::ofstream out(path, std::ios::binary);
            out << c.content;
        }
        Preferences p;
        const auto result = p.open(path);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("not a database"), std::string::npos) << result.error;
        EXPECT_FALSE(p.isPersistent());
        // After a failed open the store carries on in memory. The flush reports success, but must
        // not write into the file that was refused.
        p.setInt("x", 1);
        EXPECT_TRUE(p.flush()); // in memory only
        // The content must match byte for byte, and no journal may appear beside it, so a file
        // that belongs to something else is not altered by trying to open it.
        EXPECT_EQ(readBytes(path), c.content) << c.name;
        EXPECT_FALSE(fs::exists(path.string() + "-wal")) << c.name;
    }
    // One line for each refused file, counted before the folder case so that a message from there
    // cannot change the number.
    EXPECT_EQ(logged.size(), std::size(cases));

    // A folder where the file should be.
    fs::create_directory(dir_ / "folder.db");
    Preferences p;
    const auto result = p.open(dir_ / "folder.db");
    engine::setLogSink(previous);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("folder.db"), std::string::npos) << result.error;
}

TEST_F(PreferencesFileTest, CreatesTheFileAndItsFolder) {
    // Neither "a" nor "b" exists yet, so open has to create both levels.
    const fs::path nested = dir_ / "a" / "b" / "save.db";
    Preferences p;
    const auto result = p.open(nested);
    ASSERT_TRUE(result.ok) << result.error;
    p.setInt("x", 1);
    EXPECT_TRUE(p.flush());
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(PreferencesFileTest, AFailedFlushIsReportedAndKeepsTheChangesPending) {
    Preferences p;
    ASSERT_TRUE(p.open(file()).ok);
    p.setInt("a", 1);
    ASSERT_TRUE(p.flush());

    // Another connection holds the write lock past the busy wait.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once without changing anything, so the flush below cannot
    // start its own write.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<std::string> logged;
    auto previous = engine::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    p.setInt("a", 2);
    p.setString("b", "new");
    EXPECT_FALSE(p.flush());
    engine::setLogSink(previous);
    // Both "a" and "b" must still count. Clearing them before the commit succeeded would lose them
    // without a trace.
    EXPECT_EQ(p.pendingChanges(), 2u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(file().string()), std::string::npos) << logged[0];

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // The keys are not set again: this flush writes what the failed one kept.
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.pendingChanges(), 0u);
    Preferences reread;
    ASSERT_TRUE(reread.open(file()).ok);
    EXPECT_EQ(reread.getInt("a"), 2);
    EXPECT_EQ(reread.getString("b"), "new");
}

// A child process writes generations of keys and flushes in a loop; it is killed at random
// moments. Every reopen must find all keys of one committed generation, never a mix, and the
// generations must never go back.
// The watcher hears of every flush that writes: before the transaction, when rows() is what the
// file will hold, and after the commit; a flush with nothing to write, or one that fails, never
// reports a commit.
TEST_F(PreferencesFileTest, TheFlushWatcherSeesEveryWriteAndRowsAreWhatTheFileHolds) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file()).ok);
    std::vector<std::string> heard;
    std::vector<size_t> rowsBefore;
    // The watcher is told false before the write and true after the commit. It calls rows() from
    // inside the flush, so rows() has to work at that point.
    prefs.setFlushWatcher([&](bool committed) {
        heard.push_back(committed ? "commit" : "begin");
        if (!committed) {
            rowsBefore.push_back(prefs.rows().size());
        }
    });
    prefs.setInt("i", -7);
    prefs.setFloat("f", -0.0f);
    prefs.setString("s", "x");
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.flush()); // nothing changed: nothing heard
    prefs.deleteKey("s");
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "commit", "begin", "commit"}));
    // Three keys are set before the first write. The deletion of "s" already shows at the second
    // "begin", which leaves two.
    EXPECT_EQ(rowsBefore, (std::vector<size_t>{3, 2}));

    // The rows come in key order, not in the order of setting: "i" was set first but follows "f".
    const std::vector<Preferences::Row> rows = prefs.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "f");
    EXPECT_EQ(rows[0].kind, 1);
    // -0.0f has only its sign bit set. In the 64-bit field that must read as 2147483648, not as a
    // negative number, so the bits are widened without a sign.
    EXPECT_EQ(rows[0].number, 0x80000000LL) << "a float as its bits";
    EXPECT_EQ(rows[1].key, "i");
    EXPECT_EQ(rows[1].kind, 0);
    EXPECT_EQ(rows[1].number, -7);
    EXPECT_EQ(rowsOnDisk(), 2);

    // A failing write: the transaction cannot begin while another connection holds the lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA busy_timeout=0; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    heard.clear();
    prefs.setInt("i", 8);
    EXPECT_FALSE(prefs.flush());
    // "begin" is heard even though the transaction could not start, so a watcher must not take it
    // as proof that anything was written. Only "commit" says that.
    EXPECT_EQ(heard, std::vector<std::string>{"begin"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    prefs.setFlushWatcher(nullptr);
    // The change to 8 is still pending from the failed flush, so this one does write, and nobody
    // is told.
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(heard, std::vector<std::string>{"begin"}) << "no watcher, nothing heard";
}

TEST_F(PreferencesFileTest, SurvivesBeingKilledAtAnyMoment) {
    constexpr int kKeys = 40;
    constexpr int kRounds = 25;
    // A fixed seed repeats the same series of waits. How far the child gets in that time still
    // varies.
    engine::Random random(2024);
    int lastGeneration = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The parent has no database open here, since its store is destroyed at the end of each
        // round. SQLite connections must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Preferences p;
            if (!p.open(file()).ok) {
                // _exit skips destructors and exit handlers, so the child does not run the test
                // program's own clean-up. The codes 2 and 3 tell a failed open from a failed flush
                // in the status printed below.
                _exit(2);
            }
            // Goes on from the last committed generation, so the numbers keep rising from round to
            // round and a step back can be noticed.
            for (int gen = p.getInt("gen") + 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) {
                    p.setInt("i" + std::to_string(k), gen);
                    // The length changes with the generation, so rows grow and shrink: generation
                    // 96 has 97 x's, generation 97 has one. The number at the end tells apart
                    // generations with equally many x's.
                    p.setString("s" + std::to_string(k),
                                std::string(static_cast<size_t>(gen % 97 + 1), 'x') + std::to_string(gen));
                }
                p.setInt("gen", gen);
                if (!p.flush()) {
                    _exit(3);
                }
            }
        }
        // Between 2 and 40 milliseconds, so the kill can fall before the first commit, inside a
        // write or between two flushes.
        std::this_thread::sleep_for(std::chrono::microseconds(random.range(2000, 40000)));
        // SIGKILL cannot be caught, so no destructor gets to flush or close the file.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // False when the child ended through _exit, which means its open or flush failed and the
        // round proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        Preferences p;
        const auto opened = p.open(file());
        ASSERT_TRUE(opened.ok) << opened.error;
        const int gen = p.getInt("gen");
        // Equal is allowed, because the child may be killed before it commits anything new.
        EXPECT_GE(gen, lastGeneration) << "round " << round;
        for (int k = 0; k < kKeys; ++k) {
            const std::string ik = "i" + std::to_string(k);
            const std::string sk = "s" + std::to_string(k);
            // "gen" is written in the same flush as the other keys, so when it is missing and
            // reads as 0, none of them may exist either.
            if (gen == 0) { // killed before its first commit
                ASSERT_FALSE(p.hasKey(ik) || p.hasKey(sk)) << "round " << round << " key " << k;
                continue;
            }
            ASSERT_EQ(p.getInt(ik, -1), gen) << "round " << round << " key " << k;
            ASSERT_EQ(p.getString(sk),
                      std::string(static_cast<size_t>(gen % 97 + 1), 'x') + std::to_string(gen))
                << "round " << round << " key " << k;
        }
        lastGeneration = gen;
    }
    // Generations add up over the rounds, so this asks for more than one commit per round on
    // average. Without it, a writer that never got to commit would pass.
    EXPECT_GT(lastGeneration, kRounds); // the writer got well past its first flushes
}

// A row of a kind this build cannot read (a later build's, or another tool's) stays on disk as it
// is while the game only reads the key and writes back the default it was given; it goes when
// the game sets a value of its own or deletes the key. The problem is logged once, at open.
class PreferencesUnreadableRowTest : public PreferencesFileTest {
protected:
    // A save file holding "future" (kind 9, a blob) and "plain" (an int 4).
    void writeSave() {
        {
            // This scope closes the store before the raw insert, so the row comes from another
            // writer and the store learns of it only at its next open.
            Preferences p;
            ASSERT_TRUE(p.open(file()).ok);
            p.setInt("plain", 4);
            ASSERT_TRUE(p.flush());
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs (key, kind, value) VALUES ('future', 9, x'0102ff')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // "kind:value" of the row on disk, or "" when there is none.
    [[nodiscard]] std::string rowOnDisk(const char* key) const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // quote() gives the value as an SQL literal, so its type shows: 5 for a number, 'x' for
        // text, X'0102FF' for a blob. A row whose type was changed on the way would not match.
        sqlite3_prepare_v2(db, "SELECT kind, quote(value) FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::string row;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            row = std::to_string(sqlite3_column_int(stmt, 0)) + ":" +
                  reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return row;
    }
};

TEST_F(PreferencesUnreadableRowTest, StaysWhileTheGameWritesBackTheDefaultsItWasGiven) {
    writeSave();
    std::vector<std::string> logged;
    auto previous = engine::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    {
        Preferences p;
        ASSERT_TRUE(p.open(file()).ok);
        // A row that cannot be read counts as missing, so each getter below returns its default.
        EXPECT_FALSE(p.hasKey("future"));
        // Two periodic saves of a model that read the key with its defaults.
        for (int save = 0; save < 2; ++save) {
            EXPECT_EQ(p.getInt("future", 1), 1);
            EXPECT_EQ(p.getString("future", "none"), "none");
            EXPECT_EQ(p.getFloat("future", 0.5f), 0.5f);
            // Each set repeats the default that the getter of the same kind just returned, so none
            // of them may replace the row, even though three kinds are tried in turn.
            p.setInt("future", 1);
            p.setString("future", "none");
            p.setFloat("future", 0.5f);
            // Makes the first flush a real write, which must leave the "future" row alone. In the
            // second pass the value is unchanged.
            p.setInt("plain", 5);
            ASSERT_TRUE(p.flush());
        }
    }
    engine::setLogSink(previous);
    EXPECT_EQ(rowOnDisk("future"), "9:X'0102FF'");
    EXPECT_EQ(rowOnDisk("plain"), "0:5");
    size_t mentions = 0;
    for (const auto& line : logged)
        if (line.find("\"future\"") != std::string::npos && line.find("kind 9") != std::string::npos &&
            line.find(file().string()) != std::string::npos)
            ++mentions;
    // Reading and saving the key again must not repeat the message that open logged.
    EXPECT_EQ(mentions, 1u);
    // Still there, and still unreadable, on the next start.
    Preferences again;
    ASSERT_TRUE(again.open(file()).ok);
    EXPECT_EQ(again.getInt("future", -3), -3);
}

TEST_F(PreferencesUnreadableRowTest, GoesWhenTheGameSetsOrDeletesTheKeyItself) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> act;
        std::string expectedRow;
    };
    const Case cases[] = {
        {"another int",
         [](Preferences& p) {
             (void)p.getInt("future", 1);
             // The default handed out was 1, so 2 is a value of the game's own and replaces the
             // row.
             p.setInt("future", 2);
         },
         "0:2"},
        {"a value never read", [](Preferences& p) { p.setString("future", "x"); }, "2:'x'"},
        {"a default of another kind",
         [](Preferences& p) {
             (void)p.getInt("future", 7);
             // The default was the int 7. The text "7" is another kind, so it does not count as
             // writing the default back.
             p.setString("future", "7");
         },
         "2:'7'"},
        {"deleted", [](Preferences& p) { p.deleteKey("future"); }, ""},
        {"all deleted", [](Preferences& p) { p.deleteAll(); }, ""},
    };
    for (const Case& c : cases) {
        // The journal and shared-memory files go with the database, so nothing from the previous
        // case can reach the new one. Removing a file that does not exist is no error, which
        // covers the first round.
        fs::remove(file());
        fs::remove(file().string() + "-wal");
        fs::remove(file().string() + "-shm");
        writeSave();
        {
            Preferences p;
            ASSERT_TRUE(p.open(file()).ok) << c.name;
            c.act(p);
            ASSERT_TRUE(p.flush()) << c.name;
        }
        // An empty string means the row is gone. The delete cases must reach the file although
        // hasKey calls the key missing, unlike deleting a key that was never there, which changes
        // nothing.
        EXPECT_EQ(rowOnDisk("future"), c.expectedRow) << c.name;
    }
}

} // namespace
