// The progress store file: what loads from damaged files, what a flush writes, and that a flush
// cut short by a killed process never leaves a torn file.
#include "platform/file_store.h"

#include <fcntl.h>
#include <limits.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/child_process.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

// Fixture that gives each test a private folder and a store path inside it. No store file is made
// here, so a test starts from a missing file unless it writes one first.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "lk-store-XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer it is given, so templ must be writable and dir_
        // is taken from it only afterwards.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        path_ = (fs::path(dir_) / "doors.json").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only folder test takes away write permission, and without it the entries
        // couldn't be removed. The error_code forms keep a failed clean-up from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Has no trailing slash. Tests with several cases delete and remake this folder, so one case's
    // files can't reach the next.
    std::string dir_;
    // Temporary files and kept copies appear beside this path, as the same name with .tmp- or
    // .corrupt- and a number added.
    std::string path_;
};

// A missing file is not damage: there is nothing to keep aside, and lookups give an empty optional
// rather than 0.
TEST_F(FileStoreTest, MissingFileGivesAnEmptyStoreAndCreatesNothing) {
    FileStore store(path_);
    EXPECT_FALSE(store.getNumber("selectCnt"));
    EXPECT_FALSE(store.flushedNumber("selectCnt"));
    EXPECT_TRUE(store.keptAside().empty());
    EXPECT_TRUE(fs::is_empty(dir_));
}

// What counts as damage is anything but a single JSON object. Valid JSON such as 42, null or [1,
// 2, 3] is therefore moved away just like torn text.
TEST_F(FileStoreTest, DamagedFileGivesAnEmptyStoreAndIsKeptAsideByteForByte) {
    // The entry with an explicit length has a zero byte in the middle, which a plain C string
    // would be cut at. Its 11 bytes are 7 of text, the zero, two bytes that are not UTF-8, and the
    // literal's own ending zero.
    const std::vector<std::string> damaged = {
        "",                                  // emptied by a crash
        "{\"selectCnt\": 5, \"gameScore1\"",  // truncated
        "{\"selectCnt\": 5,}",               // trailing comma
        "not json",
        "[1, 2, 3]",
        "42",
        "\"text\"",
        "null",
        "{\"a\": 1} {\"b\": 2}",             // two documents
        "{\"a\": \"unterminated}",
        std::string("{\"a\": 1\0\xff\xfe", 11),
        std::string(200, '[') + std::string(200, ']'),
        "{\"a\": 01}",
        "{\"a\": 1.}",
        "{\"a\": .5}",
        "{\"a\": +1}",
        "{\"a\": NaN}",
        "{\"a\": Infinity}",
        "{a: 1}",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // Starting from an empty folder makes the kept copy's number 1 in each round.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, bytes);

        FileStore store(path_);
        EXPECT_FALSE(store.getNumber("selectCnt"));
        EXPECT_FALSE(store.getNumber("a"));
        EXPECT_EQ(store.keptAside(), path_ + ".corrupt-1");
        // The damaged file is moved, not copied, so the store's own name is free again.
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bytes);

        // The next flush writes a fresh file and leaves the kept copy alone.
        store.setNumber("selectCnt", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bytes);
        // Read through a new store, so the value must come from the disk and not from the first
        // store's memory.
        EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
    }
}

// With 1 and 2 taken the copy has to become number 3. Reusing a number would destroy an earlier
// copy, which may be the player's only one.
TEST_F(FileStoreTest, KeepingAsideNeverReplacesAnEarlierKeptCopy) {
    writeBytes(path_ + ".corrupt-1", "first");
    writeBytes(path_ + ".corrupt-2", "second");
    writeBytes(path_, "third {");

    FileStore store(path_);
    EXPECT_EQ(store.keptAside(), path_ + ".corrupt-3");
    EXPECT_EQ(readBytes(path_ + ".corrupt-1"), "first");
    EXPECT_EQ(readBytes(path_ + ".corrupt-2"), "second");
    EXPECT_EQ(readBytes(path_ + ".corrupt-3"), "third {");
}

TEST_F(FileStoreTest, APathThatIsNoFileIsLeftAloneAndNeverWritten) {
    // A folder or a pipe where the store should be is somebody else's: not moved, not replaced,
    // and reading it does not wait for a writer.
    fs::create_directory(path_);
    // A file inside shows whether the folder was emptied or replaced along the way.
    writeBytes(path_ + "/inside", "keep me");
    const std::string pipe = dir_ + "/pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Both paths go through the same steps: loading finds no value and keeps nothing aside, and
    // flush has to refuse instead of putting a regular file in their place.
    for (const std::string& p : {path_, pipe}) {
        FileStore store(p);
        EXPECT_FALSE(store.getNumber("selectCnt")) << p;
        EXPECT_EQ(store.keptAside(), "") << p;
        store.setNumber("selectCnt", 5);
        EXPECT_FALSE(store.flush()) << p;
    }
    EXPECT_EQ(readBytes(path_ + "/inside"), "keep me");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

// One bad value costs only its own key. 1e400 is a well-formed JSON number but lies beyond the
// largest double, about 1.8e308, so it counts as absent and the keys after it still load.
TEST_F(FileStoreTest, ValuesThatAreNotFiniteNumbersAreAbsentAndTheRestLoads) {
    const std::string bytes = R"({
        "selectCnt": 5,
        "gameScore1": "12",
        "gameScore2": true,
        "gameScore3": null,
        "gameScore4": [1, 2],
        "gameScore5": {"nested": 1},
        "timeCount1": 1.5,
        "timeCount2": -3,
        "timeCount3": 1e400,
        "timeCount4": -1e400,
        "timeCount5": 12e2,
        "t\u00e9st\n": 7
    })";
    writeBytes(path_, bytes);
    FileStore store(path_);
    const std::map<std::string, std::optional<double>> want = {
        {"selectCnt", 5.0},       {"gameScore1", std::nullopt}, {"gameScore2", std::nullopt},
        {"gameScore3", std::nullopt}, {"gameScore4", std::nullopt}, {"gameScore5", std::nullopt},
        {"nested", std::nullopt}, {"timeCount1", 1.5},           {"timeCount2", -3.0},
        {"timeCount3", std::nullopt}, {"timeCount4", std::nullopt}, {"timeCount5", 1200.0},
        {"t\xc3\xa9st\n", 7.0},
    };
    for (const auto& [key, value] : want) {
        // Optionals are compared whole, so an absent value must be nullopt; a 0 in its place would
        // fail.
        EXPECT_EQ(store.getNumber(key), value) << key;
        // Straight after a load the flushed view equals the memory view, since the values came
        // from the file.
        EXPECT_EQ(store.flushedNumber(key), value) << key;
    }
    // A readable file is the player's data, not damage: it stays where it is.
    EXPECT_TRUE(store.keptAside().empty());
    EXPECT_EQ(readBytes(path_), bytes);
}

// Values are compared exactly, so the text must carry enough digits to give back the same double.
// 0.58 and 1/3 have no exact binary form and show a lost digit at once; the last two keys need
// escaping in JSON.
TEST_F(FileStoreTest, FlushRoundTripsThroughANewStore) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold. The literal is already rounded to
    // 9007199254740992, so "huge" and "exact" carry the same value.
    const std::map<std::string, double> values = {
        {"selectCnt", 5},   {"gameScore1", 1234}, {"timeCount1", 0},        {"negative", -17},
        {"fraction", 0.58}, {"tiny", 1e-300},     {"huge", 9007199254740993.0}, {"exact", 9007199254740992.0},
        {"third", 1.0 / 3}, {"quote\"and\\slash", 1}, {"control\x01", 2},
    };
    {
        FileStore store(path_);
        for (const auto& [k, v] : values) store.setNumber(k, v);
        ASSERT_TRUE(store.flush());
        for (const auto& [k, v] : values) EXPECT_EQ(store.flushedNumber(k), v) << k;
    }
    FileStore again(path_);
    for (const auto& [k, v] : values) EXPECT_EQ(again.getNumber(k), v) << k;

    // Any JSON reader agrees with what was written.
    auto doc = nlohmann::json::parse(readBytes(path_));
    // The sizes must match too, or an extra key in the file would go unnoticed.
    ASSERT_EQ(doc.size(), values.size());
    EXPECT_EQ(doc["selectCnt"].get<double>(), 5.0);
    EXPECT_EQ(doc["quote\"and\\slash"].get<double>(), 1.0);
}

// The store has two views: getNumber sees what was set, flushedNumber what the last successful
// flush wrote. After a flush of 4 and a set to 5 they differ, 5 against 4, until the next flush.
TEST_F(FileStoreTest, NothingReachesTheDiskBeforeFlush) {
    FileStore store(path_);
    store.setNumber("selectCnt", 4);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(store.flushedNumber("selectCnt"));
    EXPECT_EQ(store.getNumber("selectCnt"), 4.0);

    ASSERT_TRUE(store.flush());
    const std::string flushed = readBytes(path_);
    store.setNumber("selectCnt", 5);
    store.setNumber("gameScore1", 10);
    EXPECT_EQ(readBytes(path_), flushed);
    EXPECT_EQ(store.flushedNumber("selectCnt"), 4.0);
    EXPECT_FALSE(store.flushedNumber("gameScore1"));
}

// A refused value leaves the key as it was: selectCnt stays 4 after the NaN, and gameScore1, never
// set before, stays absent.
TEST_F(FileStoreTest, NonFiniteValueIsNotStored) {
    FileStore store(path_);
    store.setNumber("selectCnt", 4);
    store.setNumber("selectCnt", std::nan(""));
    store.setNumber("gameScore1", INFINITY);
    EXPECT_EQ(store.getNumber("selectCnt"), 4.0);
    EXPECT_FALSE(store.getNumber("gameScore1"));
    ASSERT_TRUE(store.flush());
    // JSON has no way to write NaN or infinity, so one stored by mistake would make the whole file
    // unreadable.
    EXPECT_NO_THROW(nlohmann::json::parse(readBytes(path_)));
}

// Two levels, a and b, are missing, so making only the last parent would not be enough.
TEST_F(FileStoreTest, FlushCreatesMissingFolders) {
    const std::string nested = (fs::path(dir_) / "a" / "b" / "doors.json").string();
    FileStore store(nested);
    store.setNumber("selectCnt", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(FileStore(nested).getNumber("selectCnt"), 5.0);
}

// The failure comes after a good save, so three things can be told apart: the file and the flushed
// value stay at 4, while memory moves on to 5.
TEST_F(FileStoreTest, FailedFlushReturnsFalseAndKeepsTheOldFile) {
    FileStore store(path_);
    store.setNumber("selectCnt", 4);
    ASSERT_TRUE(store.flush());
    const std::string old = readBytes(path_);

    // The temporary file cannot be created: a folder stands in its place.
    const std::string tmp = path_ + ".tmp-" + std::to_string(::getpid());
    fs::create_directory(tmp);
    store.setNumber("selectCnt", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readBytes(path_), old);
    EXPECT_EQ(store.flushedNumber("selectCnt"), 4.0);
    EXPECT_EQ(store.getNumber("selectCnt"), 5.0);  // nothing lost: a later flush may succeed

    // The same store object saves the waiting 5 once the name is free, without it being set again.
    fs::remove(tmp);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
}

TEST_F(FileStoreTest, AFailedFlushIsReportedOnStderr) {
    FileStore store(path_);
    // Made after the store is loaded, and with no earlier save, so this is the failure of a first
    // flush.
    fs::create_directory(path_ + ".tmp-" + std::to_string(::getpid()));
    store.setNumber("selectCnt", 5);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("progress not saved to " + path_), std::string::npos) << said;
}

// Size alone decides here. The oversized file is set aside with its length unchanged, and the
// store then starts empty and can save again.
TEST_F(FileStoreTest, AFileFarLargerThanAnyProgressIsDamageAndNeverRead) {
    struct Case {
        const char* what;
        // Zero means that the case writes bytes instead.
        off_t size;  // a sparse file of this size, or
        std::string bytes;
    };
    // The object is 16 characters long, so with kMaxFileBytes - 15 spaces before it the file is
    // kMaxFileBytes + 1 bytes. Leading spaces are legal JSON, which leaves the size as the only
    // thing wrong.
    const std::string justOver = std::string(FileStore::kMaxFileBytes - 15, ' ') + "{\"selectCnt\": 5}";
    const Case cases[] = {
        {"4 GB, sparse", off_t(4) << 30, ""},
        {"one byte over the cap, well formed", 0, justOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // ftruncate lengthens the file without writing data, so a 4 GB case costs next to no disk
        // space or time.
        if (c.size) {
            int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, c.size), 0);
            ::close(fd);
        } else {
            writeBytes(path_, c.bytes);
        }
        FileStore store(path_);
        EXPECT_FALSE(store.getNumber("selectCnt"));
        EXPECT_EQ(store.keptAside(), path_ + ".corrupt-1");
        // A kept copy of full length shows that it was not cut down to the cap.
        EXPECT_EQ(fs::file_size(path_ + ".corrupt-1"), c.size ? std::uintmax_t(c.size) : c.bytes.size());
        store.setNumber("selectCnt", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
    }
    // Right at the cap the file is the store's.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    // Dropping one leading space brings the file to exactly kMaxFileBytes, which must still load.
    writeBytes(path_, justOver.substr(1));
    EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

// The start of a second copy clears only the temporary files of writers that are gone.
TEST_F(FileStoreTest, LeftoversOfLiveWritersAreKept) {
    // Stands for a running writer. It is forked before the lock file is opened below, so it
    // doesn't share that lock.
    pid_t sleeper = ::fork();
    ASSERT_GE(sleeper, 0);
    if (sleeper == 0) {
        ::pause();
        ::_exit(0);
    }
    pid_t finished = ::fork();
    ASSERT_GE(finished, 0);
    if (finished == 0) ::_exit(0);
    // Once waited for, the child is gone and its id names no process; unreaped, it would still
    // exist as a zombie.
    ASSERT_EQ(::waitpid(finished, nullptr, 0), finished);

    const std::string live = path_ + ".tmp-" + std::to_string(sleeper);
    const std::string dead = path_ + ".tmp-" + std::to_string(finished);
    // A writer whose id means nothing here (another container) but which holds its lock.
    const std::string locked = path_ + ".tmp-" + std::to_string(finished) + "0";
    // Names that merely resemble leftovers: no id, an id with a letter after it, no digits, and
    // another store's temporary file. None may be deleted.
    const std::string foreign[] = {path_ + ".tmp-", path_ + ".tmp-12x", path_ + ".tmp-abc", dir_ + "/other.json.tmp-1"};
    for (const auto& f : {live, dead, locked}) writeBytes(f, "{}");
    for (const auto& f : foreign) writeBytes(f, "{}");
    int lockFd = ::open(locked.c_str(), O_RDONLY);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
    // flock locks belong to the open file, not the process: take it in a child so that ours
    // does not count as the cleaner's own.
    pid_t holder = ::fork();
    // The holder inherits the locked descriptor. When the parent closes its own copy, the lock
    // lives on through the child until that is killed.
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::pause();
        ::_exit(0);
    }
    ::close(lockFd);

    // Loading does the clearing, so the constructor is all that is needed here.
    FileStore store(path_);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(locked));
    for (const auto& f : foreign) EXPECT_TRUE(fs::exists(f)) << f;

    // Both are killed and reaped, which ends the one process id and drops the lock, so the next
    // load has no reason left to spare their files.
    for (pid_t p : {sleeper, holder}) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }
    FileStore later(path_);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_FALSE(fs::exists(locked));
}

// A child saves 300 times while the parent keeps loading the same path. Each load clears
// leftovers, and if it took the writer's temporary file for one, a flush in the child would fail.
TEST_F(FileStoreTest, ASecondCopyStartingNeverMakesTheFirstOnesSaveFail) {
    constexpr int kFlushes = 300;
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        FileStore store(path_);
        int failed = 0;
        for (int i = 0; i < kFlushes; ++i) {
            store.setNumber("gameScore1", i);
            if (!store.flush()) ++failed;
        }
        ::_exit(failed > 0 ? 1 : 0);
    }
    int status = 0;
    int starts = 0;
    // WNOHANG returns 0 while the writer still runs, so stores are started for as long as it is
    // saving; the call that collects it also fills in status.
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        FileStore starting(path_);
        ++starts;
    }
    // The exit code says something only if the child ended by itself, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save failed while " << starts << " copies started";
    // The loop counts from 0, so the last value saved is 299.
    EXPECT_EQ(FileStore(path_).getNumber("gameScore1"), double(kFlushes - 1));
}

// Saving through a link must change the file at its end. If the link itself were replaced, path_
// would become a regular file and the real one would keep its old contents.
TEST_F(FileStoreTest, ASymbolicLinkIsWrittenThroughAndStays) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link -> target, made in order
        std::string target;                                      // the file at the end, under dir_
        // False leaves the link dangling: the load finds nothing, and the save has to create the
        // file it points to.
        bool targetExists;
    };
    const Case cases[] = {
        {"relative, into a subfolder", {{"doors.json", "sync/real.json"}}, "sync/real.json", true},
        {"absolute", {{"doors.json", "@/sync/real.json"}}, "sync/real.json", true},
        {"a chain", {{"doors.json", "hop.json"}, {"hop.json", "sync/real.json"}}, "sync/real.json", true},
        {"dangling", {{"doors.json", "sync/real.json"}}, "sync/real.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/sync");
        const std::string target = dir_ + "/" + c.target;
        if (c.targetExists) writeBytes(target, "{\"selectCnt\": 4, \"gameScore1\": 7}");
        for (const auto& [link, to] : c.links) {
            // A leading @ stands for dir_, so "@/sync/real.json" becomes an absolute path. Other
            // targets are used as written and resolve from the folder the link is in.
            std::string dest = to[0] == '@' ? dir_ + to.substr(1) : to;
            fs::create_symlink(dest, dir_ + "/" + link);
        }
        FileStore store(path_);
        EXPECT_EQ(store.getNumber("gameScore1"), c.targetExists ? std::optional<double>(7) : std::nullopt);
        store.setNumber("selectCnt", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(fs::is_symlink(path_));
        // Read by its real name, to show that the bytes arrived there and not only behind path_.
        EXPECT_EQ(FileStore(target).getNumber("selectCnt"), 5.0);
        EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
        // The walk is recursive because a temporary file could be left beside the target in sync
        // as well as beside the link.
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
    }

    // A damaged file behind the link is kept aside where it lies; the link is left in place.
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/sync");
    writeBytes(dir_ + "/sync/real.json", "{ torn");
    fs::create_symlink("sync/real.json", path_);
    FileStore store(path_);
    // The copy takes its name from the real file, not from the link.
    EXPECT_EQ(store.keptAside(), dir_ + "/sync/real.json.corrupt-1");
    EXPECT_EQ(readBytes(dir_ + "/sync/real.json.corrupt-1"), "{ torn");
    store.setNumber("selectCnt", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(FileStore(dir_ + "/sync/real.json").getNumber("selectCnt"), 5.0);
}

// A parent that is a regular file can be neither entered nor made into a folder. The save must
// fail and leave that file as it is.
TEST_F(FileStoreTest, FlushIntoAFolderThatCannotExistFails) {
    const std::string file = (fs::path(dir_) / "plain").string();
    writeBytes(file, "a regular file");
    const std::string inside = file + "/doors.json";
    FileStore store(inside);
    EXPECT_FALSE(store.getNumber("selectCnt"));
    store.setNumber("selectCnt", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flushedNumber("selectCnt"));
    EXPECT_EQ(readBytes(file), "a regular file");
}

// The owner may still list and enter the folder but can't create entries in it, so the save has no
// way to put a new file there. TearDown gives the permission back.
TEST_F(FileStoreTest, FlushIntoAReadOnlyFolderFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    FileStore store(path_);
    store.setNumber("selectCnt", 4);
    ASSERT_TRUE(store.flush());
    const std::string old = readBytes(path_);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    store.setNumber("selectCnt", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readBytes(path_), old);
    EXPECT_EQ(store.flushedNumber("selectCnt"), 4.0);
}

// A writer killed at any moment of a flush leaves the old file or the new one, never a mix.
TEST_F(FileStoreTest, KilledWriterLeavesTheOldOrTheNewFile) {
    // Two contents of clearly different length, so a torn file cannot pass for either.
    std::map<std::string, double> a, b;
    // For key 1 the files hold 1 and 1.123456789. The same keys are in both maps, so setting one
    // map replaces the other completely.
    for (int i = 0; i < 4000; ++i) {
        std::string key = "key" + std::to_string(i);
        a[key] = i;
        b[key] = i + 0.123456789;
    }
    {
        // Puts a complete old file in place before the first writer is killed.
        FileStore first(path_);
        for (const auto& [k, v] : a) first.setNumber(k, v);
        ASSERT_TRUE(first.flush());
    }

    std::random_device device;
    const unsigned seed = device();
    // A failure prints the seed, so the same series of delays can be run again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Up to 8 ms, drawn anew each round, to spread the kills over different moments of the
    // writer's work.
    std::uniform_int_distribution<int> delayUs(0, 8000);

    for (int round = 0; round < 300; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            FileStore store(path_);
            // Begins with b and then alternates, so consecutive saves differ. The loop has no end
            // of its own: the child leaves by an error exit or is killed.
            for (bool first = true, useB = true;; useB = !useB) {
                for (const auto& [k, v] : useB ? b : a) store.setNumber(k, v);
                if (!store.flush()) ::_exit(2);
                // The parent is told only after the first flush, so the kill can't come before
                // this child has loaded and saved once.
                if (first) {
                    char c = 1;
                    if (::write(ready[1], &c, 1) != 1) ::_exit(3);
                    first = false;
                }
            }
        }
        ::close(ready[1]);
        char c;
        // The parent has closed its own write end, so a writer that dies early gives end of file,
        // a read of 0, and not a wait without end.
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer failed before its first flush";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A writer that left through _exit(2) or _exit(3) had a failed flush or pipe write, and
        // the round would prove nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        // With exceptions turned off a torn file gives a discarded value, so the failure can name
        // the round.
        nlohmann::json doc = nlohmann::json::parse(readBytes(path_), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "round " << round << ": the store does not parse";
        auto onDisk = doc.get<std::map<std::string, double>>();
        // The whole map is compared, so even one key from the other content counts as a mix.
        ASSERT_TRUE(onDisk == a || onDisk == b) << "round " << round << ": neither old nor new";

        // Besides checking the result, this load clears what the killed writer left, which the
        // check after the last round relies on.
        FileStore reader(path_);
        EXPECT_TRUE(reader.keptAside().empty());
        EXPECT_EQ(reader.getNumber("key3999"), onDisk["key3999"]);
    }
    // Temporary files of killed writers are cleared by the next load.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// One mark is accepted, and only as the very first bytes. Whatever follows must be a store by the
// usual rules, so a mark alone or a second mark makes the file damaged.
TEST_F(FileStoreTest, AByteOrderMarkBeforeTheStoreIsRead) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    const Case cases[] = {
        {"a mark, then the store", bom + R"({"selectCnt": 5, "gameScore1": 714285})", true},
        {"a mark and a line break first", bom + "\n{\"selectCnt\": 5}", true},
        {"a mark alone", bom, false},
        {"two marks", bom + bom + "{\"selectCnt\": 5}", false},
        {"a mark that is not at the start", "{" + bom + "\"selectCnt\": 5}", false},
        {"half a mark", "\xEF\xBB{\"selectCnt\": 5}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, c.bytes);
        FileStore store(path_);
        EXPECT_EQ(store.getNumber("selectCnt"), c.reads ? std::optional<double>(5) : std::nullopt);
        // The file is kept aside exactly when it doesn't read.
        EXPECT_EQ(store.keptAside().empty(), c.reads);
        if (!c.reads) continue;
        EXPECT_EQ(readBytes(path_), c.bytes) << "a readable store stays as it is until the next save";
        // No value was set, yet this flush has to write the file anew, without the mark.
        ASSERT_TRUE(store.flush());
        // With a start of 0, rfind matches only at the beginning, so this asks whether the file
        // starts with a brace.
        EXPECT_NE(readBytes(path_).rfind("{", 0), std::string::npos) << "the store never writes a mark";
        EXPECT_EQ(FileStore(path_).getNumber("selectCnt"), 5.0);
    }
}

TEST_F(FileStoreTest, AStoreKeptAsideIsSaidOnStderrWithTheNameOfTheCopy) {
    writeBytes(path_, "{ torn");
    ::testing::internal::CaptureStderr();
    // The message comes from the constructor, so the capture has to be running before the store is
    // made.
    FileStore store(path_);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path_ + ".corrupt-1"), std::string::npos) << said;
    EXPECT_NE(said.find("could not be read"), std::string::npos) << said;
}

// An existing store keeps its mode whatever the umask, a new one takes 0666 less the umask, and
// folders made for it are 0700.
TEST_F(FileStoreTest, ASaveKeepsTheStoresPermissionsAndMakesPrivateFolders) {
    // The umask is the process's: each case runs in a child.
    struct Case {
        const char* what;
        mode_t umask;
        std::optional<mode_t> existing;  // the file's mode before the save; none: a new file
        mode_t want;
    };
    // For the new files, 0666 without 022 is 0644, and without 077 it is 0600. The 0640 row uses a
    // umask that would strip the group's read bit if the mode were not carried over.
    const Case cases[] = {
        {"the user's 0600 stays", 022, 0600, 0600},
        {"0640 stays", 077, 0640, 0640},
        {"a read-only store stays read-only", 022, 0444, 0444},
        {"a new file follows the umask", 022, std::nullopt, 0644},
        {"a new file under a tight umask", 077, std::nullopt, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = test::inChild([&]() -> std::string {
            ::umask(c.umask);
            // The mode appears in decimal: 0600 gives 384old.json and 384new.json, so the suffix
            // keeps the two 0600 cases apart.
            const std::string path = dir_ + "/" + std::to_string(c.want) + (c.existing ? "old" : "new") + ".json";
            if (c.existing) {
                // The mode is set after writing because the umask would filter it at creation.
                writeBytes(path, "{}");
                ::chmod(path.c_str(), *c.existing);
            }
            FileStore store(path);
            store.setNumber("selectCnt", 5);
            if (!store.flush()) return "the save failed";
            struct stat st;
            ::stat(path.c_str(), &st);
            if ((st.st_mode & 07777) != c.want) return "mode " + std::to_string(st.st_mode & 07777);
            return "";
        });
        EXPECT_EQ(said, "");
    }
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0777)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const std::string said = test::inChild([&]() -> std::string {
            ::umask(mask);
            const std::string top = dir_ + "/made" + std::to_string(mask);
            FileStore store(top + "/a/b/Doors.json");
            store.setNumber("selectCnt", 5);
            ::umask(022);  // only the folders are checked here
            if (!store.flush()) return "the save failed";
            // Each level is checked, as a private last folder would say nothing of the ones above
            // it.
            for (const std::string& f : {top, top + "/a", top + "/a/b"}) {
                struct stat st;
                if (::stat(f.c_str(), &st) != 0 || (st.st_mode & 07777) != 0700)
                    return f + " is not 0700: " + std::to_string(st.st_mode & 07777);
            }
            return "";
        });
        EXPECT_EQ(said, "");
    }
    // A folder that was there already is the user's and keeps its mode.
    fs::permissions(dir_, fs::perms(0755));
    FileStore store(path_);
    store.setNumber("selectCnt", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::mask, fs::perms(0755));
}

// Names as long as the system takes: the temporary file and a kept copy beside a store must fit
// too, or the store could never be saved.
TEST_F(FileStoreTest, AStoreWhoseNameIsAtTheLimitIsSavedAndKeptAsideAllTheSame) {
    // The limit depends on the file system, so it is asked for at the folder in use.
    const long nameMax = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 20);
    // A file name at the limit, then a path at the limit (folders of long names).
    const std::string longName = std::string(static_cast<std::size_t>(nameMax) - 5, 'n') + ".json";
    std::string deep = dir_;
    // Parts of 200 stay under the usual name limit. The loop stops while at least 40 bytes remain
    // below PATH_MAX, enough for a slash and a file name.
    const std::string part(200, 'd');
    while (deep.size() + part.size() + 1 + 40 < PATH_MAX) deep += "/" + part;
    fs::create_directories(deep);
    // The subtractions are the ending zero, the slash and the 5 of .json, so the path is PATH_MAX
    // - 1 long, the longest that still fits with its ending zero.
    std::string atLimit = deep + "/" + std::string(PATH_MAX - 1 - deep.size() - 1 - 5, 's') + ".json";
    ASSERT_EQ(atLimit.size(), std::size_t(PATH_MAX - 1));
    for (const std::string& path : {dir_ + "/" + longName, atLimit}) {
        SCOPED_TRACE(path.size());
        {
            FileStore store(path);
            store.setNumber("selectCnt", 5);
            // The first flush creates the file and the second replaces it; both need a temporary
            // name that fits.
            ASSERT_TRUE(store.flush());
            store.setNumber("gameScore1", 714285);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(FileStore(path).getNumber("gameScore1"), 714285.0);
        const fs::path folder = fs::path(path).parent_path();
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path().filename();

        // Damaged: kept aside under a short name of its own, and the next save writes afresh.
        writeBytes(path, "{ torn");
        ::testing::internal::CaptureStderr();
        FileStore damaged(path);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(damaged.keptAside().empty()) << said;
        // The short name can't be worked out from the store's path by adding a suffix, so the copy
        // is found through keptAside.
        EXPECT_EQ(readBytes(damaged.keptAside()), "{ torn");
        EXPECT_NE(said.find(damaged.keptAside()), std::string::npos) << said;
        damaged.setNumber("selectCnt", 4);
        ASSERT_TRUE(damaged.flush());
        EXPECT_EQ(FileStore(path).getNumber("selectCnt"), 4.0);
    }
    // A dead writer's short temporary name is cleared like a long one.
    const std::string leftover = [&] {
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            if (n.rfind(".lk-", 0) == 0) return dir_ + "/" + n.substr(0, n.find(".corrupt-")) + ".tmp-999999999";
        }
        return std::string();
    }();
    // Empty means no short-named copy was found, and the check below would have nothing to test.
    ASSERT_FALSE(leftover.empty());
    writeBytes(leftover, "{}");
    // The same long path must lead to the same short name again, or its leftover would not be
    // recognised.
    FileStore again(dir_ + "/" + longName);
    EXPECT_FALSE(fs::exists(leftover));
}

}  // namespace
}  // namespace lk
