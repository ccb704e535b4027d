// A save that fails (a full disk, a file size limit, nowhere to write) loses nothing: the values
// wait in memory, the old file stays as it was, and the next save or retry writes them.
#include "platform/file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>

#include "support/file_bytes.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

// Count of `what` in `text`.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class FileStoreFailureTest : public test::TempFolderTest {
protected:
    FileStoreFailureTest() : TempFolderTest("lk-store-fail") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = dir_ + "/Doors.json";
    }
    bool leftovers() const {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }

    std::string path_;
};

// This process's stderr into a pipe (in a child: the test's own is not touched, and no file
// size limit applies to a pipe); said() reads what came so far.
class StderrPipe {
public:
    StderrPipe() {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) == 0) ::dup2(fds_[1], 2);
    }
    std::string said() const {
        std::fflush(stderr);
        std::string out;
        char buf[512];
        for (ssize_t n; (n = ::read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }

private:
    int fds_[2] = {-1, -1};
};

// The shared body of the two ways a disk refuses the bytes: the old store stays, the new values
// wait, the reason is said once however often it is tried again, and room coming back lets the
// next try write them.
std::string failThenRecover(const std::string& path, const std::function<void()>& refuse,
                            const std::function<void()>& allow, const std::string& reason) {
    const StderrPipe err;
    FileStore store(path);
    store.setNumber("selectCnt", 4);
    if (!store.flush()) return "the first save failed";
    const std::string old = readBytes(path);

    refuse();
    store.setNumber("gameScore3", 227272);
    store.setNumber("timeCount3", 22);
    if (store.flush()) return "a save that cannot be written reported success";
    if (!store.pending()) return "the escape does not wait to be written";
    if (store.getNumber("gameScore3") != 227272.0) return "the value was dropped from memory";
    if (store.flushedNumber("gameScore3")) return "a value not written reads as written";
    if (readBytes(path) != old) return "the old store was touched";
    if (store.retry()) return "a retry with no room reported success";
    store.setNumber("selectCnt", 5);  // the next save, still without room
    if (store.flush() || !store.pending()) return "the next save without room did not keep waiting";

    allow();
    if (!store.retry()) return "the retry with room failed";
    if (store.pending()) return "still pending after it was written";
    FileStore again(path);
    if (again.getNumber("gameScore3") != 227272.0 || again.getNumber("timeCount3") != 22.0 ||
        again.getNumber("selectCnt") != 5.0)
        return "what waited is not what was written: " + readBytes(path);
    if (!store.retry()) return "a retry with nothing pending failed";
    const std::string said = err.said();
    if (count(said, "progress not saved to " + path) != 1 || count(said, reason) != 1)
        return "the failure should be said once, with its reason: " + said;
    return "";
}

TEST_F(FileStoreFailureTest, AFullDiskKeepsTheSaveWaitingUntilThereIsRoom) {
    // A 64 KB file system of our own, filled: needs a mount namespace (root).
    const std::string said = test::inChild([this]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip: mounts cannot be made private: ") + std::strerror(errno);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: no tmpfs: ") + std::strerror(errno);
        const std::string filler = dir_ + "/filler";
        auto fill = [&] {
            int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            static const char block[1024] = {};
            while (::write(fd, block, sizeof block) > 0) {
            }
            ::close(fd);
        };
        std::string r = failThenRecover(path_, fill, [&] { ::unlink(filler.c_str()); }, "No space left on device");
        if (r.empty() && leftovers()) r = "a temporary file was left behind";
        return r;
    });
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said.substr(6) << " (the file size limit test below covers the same)";
    EXPECT_EQ(said, "");
}

TEST_F(FileStoreFailureTest, AWriteRefusedByAFileSizeLimitKeepsTheSaveWaiting) {
    // The same failure injected without privileges: writes past a few bytes fail with EFBIG.
    const std::string said = test::inChild([this]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit was;
        ::getrlimit(RLIMIT_FSIZE, &was);
        auto refuse = [&] {
            struct rlimit tight = was;
            tight.rlim_cur = 8;
            ::setrlimit(RLIMIT_FSIZE, &tight);
        };
        auto allow = [&] { ::setrlimit(RLIMIT_FSIZE, &was); };
        std::string r = failThenRecover(path_, refuse, allow, std::strerror(EFBIG));
        if (r.empty() && leftovers()) r = "a temporary file was left behind";
        return r;
    });
    EXPECT_EQ(said, "");
}

TEST_F(FileStoreFailureTest, AStoreWithNowhereToGoKeepsItsValuesInMemoryOnly) {
    const std::string said = test::inChild([this]() -> std::string {
        // Nothing may land in the current folder.
        if (::chdir(dir_.c_str()) != 0) return "no chdir";
        const StderrPipe err;
        FileStore store("");
        if (store.getNumber("selectCnt")) return "a value from nowhere";
        store.setNumber("gameScore1", 714285);
        if (store.flush() || store.flush()) return "a save to nowhere reported success";
        if (!store.pending()) return "not pending";
        if (store.getNumber("gameScore1") != 714285.0) return "the value was dropped";
        const std::string words = err.said();
        if (count(words, "progress not saved: there is no folder to keep it in") != 1) return "said: " + words;
        if (!fs::is_empty(dir_)) return "something was written into the current folder";
        return "";
    });
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace lk
