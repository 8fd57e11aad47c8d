/*
 * Exercises the preference store at two levels: PreferenceStore directly, where a failed write
 * throws, and the static Preferences calls, where a failed write is held in memory and tried
 * again. Results are mostly checked through a second PreferenceStore on the same folder, because a
 * separate connection sees just what was committed. Full disks and power cuts come from FaultVfs,
 * which has to outlive the stores opened under it, while the kill test ends a real forked process.
 * The kill and power tests share ValueOf and one layout: twelve keys committed together with an
 * iteration number, which tells what each key must hold.
 */
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/fault_vfs.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

using testing::EngineTest;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty expected
// bytes fails without an exception. Binary mode keeps the bytes exact.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using PreferencesTest = EngineTest;

TEST_F(PreferencesTest, ValuesKeepTheirTypeAndMissingOrOtherTypesGiveTheDefault) {
    Preferences::SetString("name", "Kepler");
    Preferences::SetInt("level", 3);
    EXPECT_TRUE(Preferences::HasKey("name"));
    EXPECT_FALSE(Preferences::HasKey("Name"));  // keys are exact
    EXPECT_EQ(Preferences::GetString("name"), "Kepler");
    EXPECT_EQ(Preferences::GetInt("level"), 3);
    // Both keys exist here, so the default comes from the type alone: "level" holds an int and is
    // asked for as a string, "name" the reverse. The next two lines reach the default through a
    // missing key instead.
    EXPECT_EQ(Preferences::GetString("level", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    EXPECT_EQ(Preferences::GetString("missing", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("missing", 9), 9);

    Preferences::SetInt("name", 7);  // a new value replaces the old one and its type
    EXPECT_EQ(Preferences::GetInt("name"), 7);
    EXPECT_EQ(Preferences::GetString("name", "gone"), "gone");

    Preferences::DeleteKey("name");
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_TRUE(Preferences::HasKey("level"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/preferences.db"));
}

TEST_F(PreferencesTest, KeysAndValuesAreDataNeverSql) {
    // The explicit length 10 counts the zero byte inside the value; built from the bare literal,
    // the string would stop after 3 characters and the case would test nothing. The "big" value is
    // 1 << 20 = 1,048,576 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'); DROP TABLE prefs; --", "x' OR '1'='1"},
        {"", "empty key"},
        {"quote\"key", std::string("nul\0inside", 10)},
        {"Plan\xc3\xa8te", "\xe9\x8d\xb5"},
        {"big", std::string(1 << 20, 'z')},
        {"empty value", ""},
    };
    for (const auto& [k, v] : cases) Preferences::SetString(k, v);
    Preferences::Flush();
    for (const auto& [k, v] : cases) {
        EXPECT_TRUE(Preferences::HasKey(k)) << k;
        // The default differs from all the stored values, so the empty value has to come back as
        // "" and cannot be confused with a missing key.
        EXPECT_EQ(Preferences::GetString(k, "default"), v) << k;
    }
    Preferences::SetInt("a", 1);
    EXPECT_EQ(Preferences::GetInt("a"), 1) << "the table is still there";
}

TEST_F(PreferencesTest, AFlushCommitsAndClosingKeepsWhatWasWritten) {
    PreferenceStore writer(dataDir());
    PreferenceStore reader(dataDir());  // another connection sees only what is committed
    // The write stays in a transaction on the writer's own connection, which reads its own pending
    // rows. The second connection gets the last committed state, and the WAL journal lets it read
    // while that transaction is open.
    writer.SetString("a", "1");
    EXPECT_EQ(writer.GetString("a"), "1") << "a write reads back at once";
    EXPECT_FALSE(reader.HasKey("a")) << "not committed before the flush";
    writer.Flush();
    EXPECT_EQ(reader.GetString("a"), "1");
    writer.Flush();  // nothing pending: no error

    {
        PreferenceStore closing(dataDir() + "/other");
        // There is no Flush here on purpose: the destructor at the end of this scope has to commit
        // the 2 that the reopened store reads.
        closing.SetInt("b", 2);
    }
    PreferenceStore reopened(dataDir() + "/other");
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TEST(PreferencesErrors, StoresThatCannotBeUsedNameTheirPathAndAreLeftAlone) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / fmt::format("oxydome-prefs-errors-{}", ::getpid());
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "notadb");
    const std::string notDb = "these bytes are a save of another program, and they are precious to their owner";
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a store tries to open it.
    std::ofstream(base / "notadb" / "preferences.db", std::ios::binary) << notDb;
    std::ofstream(base / "plainfile") << "x";

    struct Case {
        std::string folder;
        std::string errorPart;
    };
    // The two /proc rows fail at different steps: /proc/self/oxydome cannot be made, while
    // /proc/self already exists, so the folder step passes and opening the file in it fails.
    const std::vector<Case> cases = {
        {(base / "notadb").string(), (base / "notadb" / "preferences.db").string() + ": file is not a database"},
        {(base / "plainfile").string(), "cannot create the data folder " + (base / "plainfile").string()},
        {(base / "plainfile" / "below").string(), "cannot create the data folder " + (base / "plainfile").string()},
        // Even root cannot make files here, so these hold whoever runs the tests.
        {"/proc/self/oxydome", "cannot create the data folder /proc/self/oxydome"},
        {"/proc/self", "cannot open /proc/self/preferences.db"},
        {"", "no data folder"},
    };
    for (const Case& c : cases) {
        try {
            PreferenceStore store(c.folder);
            ADD_FAILURE() << c.folder << " opened";
        } catch (const PreferencesError& e) {
            // Matches a part of the message, so text around it may change. For the folder below
            // "plainfile" the expected path is also a prefix of the full one, so a message naming
            // either of them passes.
            EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << c.folder << " -> " << e.what();
        }
    }
    EXPECT_EQ(ReadFile((base / "notadb" / "preferences.db").string()), notDb) << "nothing is reset";
    std::filesystem::remove_all(base);
}

TEST_F(PreferencesTest, TheEngineReportsABadDataFolderOnEveryUse) {
    // Has to be set before the first Preferences call, since the store is opened on first use and
    // a store already open would not look at the path again. The write must throw as well: holding
    // failed writes in memory applies to a store that did open.
    engine().dataPath = "/proc/self/oxydome";
    EXPECT_THROW(Preferences::HasKey("a"), PreferencesError);
    EXPECT_THROW(Preferences::SetString("a", "b"), PreferencesError);
}

// ---- a full disk ----

using testing::FaultVfs;

// Gives back a path and creates nothing, so the store under test makes the folder itself; a test
// that needs it earlier creates it. Leftovers of an earlier process with the same pid are removed
// first.
std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("oxydome-{}-{}", name, ::getpid());
    std::filesystem::remove_all(dir);
    return dir;
}

// The directory iterator promises no order, so the names are sorted to make listings comparable.
// With the error code, a folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// SQLite reports a full disk as "full" or as an I/O error with ENOSPC, depending on which write ran out.
const std::pair<const char*, FaultVfs::Refusal> kRefusals[] = {
    {"full", FaultVfs::Refusal::Full},
    {"I/O error with ENOSPC", FaultVfs::Refusal::NoSpaceIoError},
};

TEST(PreferencesDiskFull, AWriteOnAFullDiskSaysSoWithThePathAndTheStoreWorksOnceThereIsRoom) {
    for (const auto& [name, how] : kRefusals) {
        SCOPED_TRACE(name);
        const auto dir = FreshFolder("prefs-full");
        {
            // Declared before the store and so destroyed after it: the store's closing work still
            // goes through this layer. The reopening below happens once both are gone.
            FaultVfs vfs;
            PreferenceStore store(dir.string());
            store.SetString("kept", "1");
            store.Flush();
            vfs.FailWrites(how);
            try {
                // Either call may be the one that throws, depending on whether the 100,000 bytes
                // reach the disk during the write or at the commit, so both stand inside the try.
                store.SetString("big", std::string(100000, 'x'));
                store.Flush();
                ADD_FAILURE() << "a write on a full disk went through";
            } catch (const PreferencesError& e) {
                EXPECT_NE(std::string(e.what()).find("cannot write " + store.path() + ": disk is full"), std::string::npos)
                    << e.what();
            }
            // Drops the pending "big" before anything else is written, so the next flush commits
            // "after" without it and the reopened store must not have the key.
            store.Rollback();
            vfs.AllowWrites();
            store.SetString("after", "2");
            store.Flush();
        }
        PreferenceStore reopened(dir.string());
        EXPECT_EQ(reopened.GetString("kept"), "1");
        EXPECT_EQ(reopened.GetString("after"), "2");
        EXPECT_FALSE(reopened.HasKey("big"));
        std::filesystem::remove_all(dir);
    }
}

// The disk fills at each write of a first open in turn: the open either works or fails saying the
// disk is full, and a failed one leaves the folder as it found it.
TEST(PreferencesDiskFull, AnOpenThatFailsOnAFullDiskLeavesNoEmptyFilesBehind) {
    for (const auto& [name, how] : kRefusals) {
        int failed = 0;
        // Tries 12 budgets, 0 to 11 writes let through before the refusal. How many writes an open
        // needs is not fixed here, so each step accepts success or failure, and the check after
        // the loop makes sure that at least one open failed.
        for (int allowed = 0; allowed < 12; ++allowed) {
            SCOPED_TRACE(fmt::format("{}, full after {} writes", name, allowed));
            const auto dir = FreshFolder("prefs-full-open");
            std::filesystem::create_directories(dir);
            // A file the store did not make has to survive its clean-up. After a failed open the
            // listing must be exactly this name, so a leftover database or journal file fails the
            // test, and so does removing too much.
            std::ofstream(dir / "other.txt") << "not ours";
            bool opened = false;
            {
                FaultVfs vfs;
                vfs.FailWrites(how, allowed);
                try {
                    PreferenceStore store(dir.string());
                    opened = true;
                } catch (const PreferencesError& e) {
                    ++failed;
                    const std::string what = e.what();
                    EXPECT_NE(what.find((dir / PreferenceStore::kFileName).string()), std::string::npos) << what;
                    EXPECT_NE(what.find("disk is full"), std::string::npos) << what;
                }
            }
            if (!opened) {
                EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"other.txt"});
            }
            std::filesystem::remove_all(dir);
        }
        EXPECT_GT(failed, 0) << name << ": no open failed, so nothing was tested";
    }
}

// A store that already holds the player's records keeps every file it had when an open fails.
TEST(PreferencesDiskFull, AFailedOpenOfAStoreInUseRemovesNothing) {
    const auto dir = FreshFolder("prefs-full-kept");
    { PreferenceStore(dir.string()).SetString("record", "precious"); }
    // The temporary store above is destroyed at the end of its statement, which commits the
    // record, so this lists the files of a closed store.
    const std::vector<std::string> before = FilesIn(dir);
    {
        FaultVfs vfs;
        vfs.FailWrites(FaultVfs::Refusal::NoSpaceIoError);
        // The open, the write and the flush may each fail or succeed; the test judges only what is
        // on the disk afterwards.
        try {
            PreferenceStore store(dir.string());
            store.SetString("more", "x");
            store.Flush();
        } catch (const PreferencesError&) {
        }
    }
    // Compares one way: each earlier file must still be there, while additional ones are allowed.
    for (const std::string& f : before) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    EXPECT_EQ(PreferenceStore(dir.string()).GetString("record"), "precious");
    std::filesystem::remove_all(dir);
}

// The file layer must be in place before the engine opens its store and go after it closes it.
struct WithFaultVfs {
    FaultVfs vfs;
};
// Bases are constructed in the order listed and destroyed in reverse, so WithFaultVfs must stay
// first; swapped, the file layer would go away before the engine fixture does.
class PreferencesMidPlay : public WithFaultVfs, public EngineTest {};

TEST_F(PreferencesMidPlay, WritesOnAFullDiskAreLoggedOnceKeptAndWrittenWhenThereIsRoomAgain) {
    Preferences::SetString("LevelOrder", "first");
    Preferences::SetInt("gone", 1);
    Preferences::Flush();

    vfs.FailWrites(FaultVfs::Refusal::NoSpaceIoError);
    // Direct writers, as the level-order record writes: nothing throws, the game goes on.
    Preferences::SetString("LevelOrder", "second");
    Preferences::SetInt("coins", 5);
    Preferences::DeleteKey("gone");
    Preferences::Flush();
    // Follows a failed flush, so "coins" has two unsaved values, 5 and then 6. The latest change
    // per key counts, both for the reads below and for what is written later.
    Preferences::SetInt("coins", 6);
    Preferences::Flush();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one error for the whole time the disk is full";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "disk is full"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, dataDir()));
    // The game reads what it wrote.
    EXPECT_EQ(Preferences::GetString("LevelOrder"), "second");
    EXPECT_EQ(Preferences::GetInt("coins"), 6);
    EXPECT_FALSE(Preferences::HasKey("gone"));
    {
        // A separate store does not see the values Preferences holds in memory, so it shows the
        // disk as the last good flush left it.
        PreferenceStore other(dataDir());
        EXPECT_EQ(other.GetString("LevelOrder"), "first") << "nothing half-written reached the disk";
        EXPECT_EQ(other.GetInt("gone"), 1);
    }

    vfs.AllowWrites();
    // One ordinary write is enough to bring the held changes back: they are written again along
    // with it, and the flush commits them all.
    Preferences::SetString("later", "x");
    Preferences::Flush();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "is written again"));
    PreferenceStore other(dataDir());
    EXPECT_EQ(other.GetString("LevelOrder"), "second");
    EXPECT_EQ(other.GetInt("coins"), 6);
    EXPECT_FALSE(other.HasKey("gone"));
    EXPECT_EQ(other.GetString("later"), "x");
}

TEST_F(PreferencesMidPlay, ADeleteOfAllWhileTheDiskIsFullHidesEveryEarlierValue) {
    Preferences::SetString("a", "1");
    Preferences::Flush();
    vfs.FailWrites(FaultVfs::Refusal::Full);
    Preferences::SetString("b", "2");
    // The order of changes matters here: the delete hides "a", which is on the disk, and "b",
    // which is only in memory, while "c" comes later and survives. Replayed in another order, the
    // disk would end up different from what was read.
    Preferences::DeleteAll();
    Preferences::SetString("c", "3");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetString("c"), "3");
    vfs.AllowWrites();
    Preferences::Flush();
    PreferenceStore other(dataDir());
    EXPECT_FALSE(other.HasKey("a"));
    EXPECT_FALSE(other.HasKey("b"));
    EXPECT_EQ(other.GetString("c"), "3");
}

// ---- a writer killed at random moments ----

constexpr int kKeys = 12;

// The value written under key `k` by iteration `i`: its own check, and sizes that cross pages.
std::string ValueOf(int i, int k) {
    // Sizes run from 0 to 8999. For i = 1, k = 0 the size is 7919, filled with 'b'; for i = 1, k =
    // 1 it is 112648 % 9000 = 4648, filled with 'c'. The product is computed in int, so i has to
    // stay below about 271,000.
    const size_t size = static_cast<size_t>((i * 7919 + k * 104729) % 9000);
    std::string payload(size, static_cast<char>('a' + (i + k) % 26));
    return fmt::format("{}:{}:{}:{}", i, k, payload, size);
}

// Runs in the forked child and leaves through _exit, so the test framework's exit handlers do not
// run a second time there. Status 3 means an exception and 4 a failed report; the parent prints
// the status when the child was not killed by a signal.
[[noreturn]] void WriteUntilKilled(const std::string& folder, int ackFd) {
    try {
        PreferenceStore store(folder);
        // Continues after the last committed iteration; in an empty store the missing key reads as
        // 0, so the first one is 1.
        for (int i = store.GetInt("iteration") + 1;; ++i) {
            for (int k = 0; k < kKeys; ++k) {
                if (k % 5 == i % 5) store.DeleteKey(fmt::format("k{}", k));  // deletes share the transaction
                store.SetString(fmt::format("k{}", k), ValueOf(i, k));
            }
            // Shares the transaction with the keys, so the number read back names the iteration
            // that all of them must come from.
            store.SetInt("iteration", i);
            store.Flush();
            // Reports only after Flush has returned. Sent earlier, a number could reach the parent
            // for an iteration that was never committed, and the test would see a loss that did
            // not happen.
            if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(4);
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(PreferencesKill, AWriterKilledAtAnyMomentLeavesEveryKeyAtAValueItWasGiven) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / fmt::format("oxydome-prefs-kill-{}", ::getpid())).string();
    std::filesystem::remove_all(folder);
    // A failing run is replayed with OXYDOME_KILL_SEED set to the seed it printed.
    const char* given = std::getenv("OXYDOME_KILL_SEED");
    const unsigned seed = given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("kill test seed %u (replay with OXYDOME_KILL_SEED=%u)\n", seed, seed);
    SCOPED_TRACE(fmt::format("seed {} (replay with OXYDOME_KILL_SEED={})", seed, seed));
    std::mt19937 rng(seed);
    // Kills land 0 to 40 ms after the fork. A seed repeats these delays, but scheduling still
    // shifts the exact point at which the writer is hit.
    std::uniform_int_distribution<int> delayUs(0, 40000);

    int flushed = 0;  // the last iteration whose flush the writer reported
    for (int round = 0; round < 60 && !::testing::Test::HasFailure(); ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteUntilKilled(folder, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        // The parent has closed its own write end and the writer is dead, so read hands out the
        // queued numbers and then returns 0, which ends the loop. With a write end still open it
        // would block.
        for (int acked = 0; ::read(fds[0], &acked, sizeof acked) == sizeof acked;) {
            ASSERT_EQ(acked, flushed + 1) << "round " << round;
            flushed = acked;
        }
        ::close(fds[0]);

        // Opened only once the writer is dead, and closed at the end of the round, before the next
        // fork: an SQLite connection must not be carried into a child process.
        PreferenceStore store(folder);
        const int stored = store.GetInt("iteration");
        // Flushed iterations stay; at most one more may have been committed unreported.
        ASSERT_GE(stored, flushed) << "round " << round << ": a flushed write was lost";
        ASSERT_LE(stored, flushed + 1) << "round " << round;
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = fmt::format("k{}", k);
            // Zero means the kill came before the first commit, so none of the keys may exist
            // either.
            if (stored == 0) {
                EXPECT_FALSE(store.HasKey(key)) << "round " << round << ": " << key << " without its iteration";
            } else {
                // Every key is exactly the value its last committed iteration gave it: not torn, not mixed.
                EXPECT_EQ(store.GetString(key, "<missing>"), ValueOf(stored, k)) << "round " << round << ", " << key;
            }
        }
        // Takes over a commit that was never reported. With 7 reported and 8 stored, the next
        // writer starts at 9, and its first report has to be 8 + 1.
        flushed = stored;
    }
    EXPECT_GT(flushed, 0) << "the writer never got a flush done: the kills tested nothing";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// ---- the power cut at any write or sync ----

// Writes iterations as the kill test's writer does, until the disk stops answering; the last
// iteration whose flush came back.
int WriteUntilThePowerGoes(const std::string& folder, int iterations) {
    int flushed = 0;
    try {
        PreferenceStore store(folder);
        for (int i = 1; i <= iterations; ++i) {
            for (int k = 0; k < kKeys; ++k) {
                if (k % 5 == i % 5) store.DeleteKey(fmt::format("k{}", k));
                store.SetString(fmt::format("k{}", k), ValueOf(i, k));
            }
            store.SetInt("iteration", i);
            store.Flush();
            // Moves on only when Flush has returned, so a cut during the commit leaves the result
            // one behind what the disk may hold. The caller therefore accepts flushed or flushed +
            // 1.
            flushed = i;
        }
    } catch (const PreferencesError&) {
    }
    return flushed;
}

// Unlike a killed process, whose writes the kernel already holds, a power cut keeps only what was
// synced: each crash point in turn, the store reopened from what the disk holds afterwards has
// every flushed iteration and each key at the value of one whole iteration.
TEST(PreferencesPowerLoss, AStoreReopenedAfterAPowerCutHoldsEveryFlushedWrite) {
    testing::LogCapture quiet;  // the writer's store reports, on its way out, what it could not keep
    constexpr int kIterations = 6;
    const auto dir = FreshFolder("prefs-power");
    int64_t total = 0;
    {
        // A run without a fault counts the writes and syncs of the whole job, which sets the range
        // of crash points.
        FaultVfs calibrate;
        ASSERT_EQ(WriteUntilThePowerGoes((dir / "calibrate").string(), kIterations), kIterations);
        total = calibrate.operations();
    }
    ASSERT_GT(total, kIterations) << "the store never wrote or synced through the file layer";

    // Every crash point up to a bound, then spread evenly over the rest; the tearing is seeded by the point.
    std::vector<int64_t> points;
    // With a total of 600 the step is 4: the points are 0 to 40 one by one, then 44, 48 and so on
    // up to 600, 181 in all. A total below 300 gives a step of 1 and tests each point.
    const int64_t step = std::max<int64_t>(1, total / 150);
    for (int64_t p = 0; p <= total; p += (p < 40 ? 1 : step)) points.push_back(p);
    int lostNothingChecked = 0;
    for (const int64_t point : points) {
        SCOPED_TRACE(fmt::format("power cut at write or sync {} of {}", point, total));
        const std::string writer = (dir / fmt::format("w{}", point)).string();
        const std::string after = (dir / fmt::format("a{}", point)).string();
        int flushed = 0;
        {
            FaultVfs vfs(static_cast<uint32_t>(point) + 1);
            vfs.CrashAfter(point);
            flushed = WriteUntilThePowerGoes(writer, kIterations);
            if (!vfs.crashed()) continue;  // the writer finished first
            vfs.WriteImage(after);
        }
        try {
            // Opens the image in its own folder after the faulty layer is gone, so recovery works
            // from what the simulated disk kept and not from the writer's files.
            PreferenceStore store(after);
            const int stored = store.GetInt("iteration");
            ASSERT_GE(stored, flushed) << "a flushed iteration was lost";
            ASSERT_LE(stored, flushed + 1);
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = fmt::format("k{}", k);
                if (stored == 0) {
                    EXPECT_FALSE(store.HasKey(key)) << key << " without its iteration";
                } else {
                    EXPECT_EQ(store.GetString(key, "<missing>"), ValueOf(stored, k)) << key;
                }
            }
            // Cuts before the first flush prove nothing about keeping data, so only those after
            // one are counted, and the test needs at least one.
            if (flushed > 0) ++lostNothingChecked;
        } catch (const PreferencesError& e) {
            ADD_FAILURE() << "the store does not open after the power cut: " << e.what();
        }
        std::filesystem::remove_all(writer);
        std::filesystem::remove_all(after);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(lostNothingChecked, 0) << "no cut came after a flush: the test saw nothing kept";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
