// What the player is told when the game cannot do its part: progress that cannot be saved, and a
// room whose data is damaged. The game plays on in both.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "assets/layout_loader.h"
#include "shell/notice.h"
#include "support/file_bytes.h"
#include "support/child_process.h"
#include "support/scripted_game_test.h"
#include "support/walkthrough.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

// Runs each command; the first reply that is not ok, with its command, or "".
std::string play(Automation& a, const std::vector<std::string>& commands) {
    for (const std::string& c : commands) {
        const std::string r = a.run(c).value_or("");
        if (r.rfind("ok", 0) != 0) return c + " -> " + r;
    }
    return "";
}

const std::vector<std::string> kToTheDoors{"wait 4400", "tap play_btn", "expect screen levelpage"};

// ---- progress that cannot be saved ----

class ProgressNotKeptTest : public test::ScriptedGameTest {
protected:
    // The store's folder is blocked by a file: every save fails until it goes.
    GameOptions options(const std::string& storePath) override {
        blocker_ = fs::path(storePath).parent_path() / "saves";
        std::ofstream(blocker_) << "in the way";
        return ScriptedGameTest::options((blocker_ / "Doors.json").string());
    }
    fs::path blocker_;
};

TEST_F(ProgressNotKeptTest, ThePlayerIsToldOnceAndTheEscapeIsWrittenWhenItCanBe) {
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(play(*auto_, test::walkthroughWithoutStoreChecks("level1_walkthrough.lk")), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("progress not saved to " + (blocker_ / "Doors.json").string()), std::string::npos) << said;
    EXPECT_EQ(get("store.pending"), "true");
    EXPECT_EQ(get("store.gameScore1"), "absent");
    // Told on the level select the escape leads to, in the shell's notice.
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_EQ(get("notice_mc.shown"), "true");
    EXPECT_EQ(get("notice_mc.heading_txt.text"), kProgressNotKept.heading);
    // The notice covers the doors until it is closed.
    ok("tap levl3\nwait 100\nexpect screen levelpage\ntap notice_mc.ok_btn\nexpect hidden:notice_mc.shown false");

    // A focus change tries again; still blocked, and said only once.
    ok("focus out\nfocus in\nexpect store.pending true\nexpect hidden:notice_mc.shown false");
    ok("tap levl3\nwait 100\nexpect screen addlevel\ntap options\nwait 600\ntap optionsPanel.levelSelectBtn\nwait 100");
    ok("expect screen levelpage\nexpect hidden:notice_mc.shown false");

    // Room again: the next focus change writes the escape.
    fs::remove(blocker_);
    ok("focus out\nexpect store.pending false\nexpect store.gameScore1 714285\nexpect store.timeCount1 7\nfocus in");
}

TEST(ProgressOnAFullDisk, TheEscapeWaitsAndIsWrittenWhenRoomComesBack) {
    // The progress store on a 64 KB file system of its own, filled: needs a mount namespace.
    const fs::path dir = fs::path(::testing::TempDir()) / ("latchkey_fulldisk_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string said = test::inChild([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: no tmpfs: ") + std::strerror(errno);
        const std::string filler = (dir / "filler").string();
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(1024, 'x');
            for (int i = 0; i < 1024 && out; ++i) out << block << std::flush;
        }
        GameOptions o;
        o.storePath = (dir / "Doors.json").string();
        Game game(o);
        Automation a(game, [](const std::string&) { return std::string(); });
        if (std::string r = play(a, test::walkthroughWithoutStoreChecks("level1_walkthrough.lk")); !r.empty()) return r;
        if (std::string r = play(a, {"expect store.pending true", "expect store.gameScore1 absent",
                                     "expect notice_mc.shown true", "tap notice_mc.ok_btn"});
            !r.empty())
            return r;
        ::unlink(filler.c_str());
        return play(a, {"focus out", "expect store.pending false", "expect store.gameScore1 714285"});
    });
    fs::remove_all(dir);
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said.substr(6) << " (ProgressNotKeptTest covers the rest)";
    EXPECT_EQ(said, "");
}

// ---- a damaged level ----

// The game's assets with level four's layout file damaged as `damage` says.
class DamagedLevelTest : public test::ScriptedGameTest {
protected:
    void SetUp() override {
        if (const char* was = std::getenv("LATCHKEY_ASSETS")) oldAssets_ = was;
        source_ = assetsDir();
        ScriptedGameTest::SetUp();
    }
    void TearDown() override {
        ScriptedGameTest::TearDown();
        if (oldAssets_) ::setenv("LATCHKEY_ASSETS", oldAssets_->c_str(), 1);
        else ::unsetenv("LATCHKEY_ASSETS");
    }
    // A fresh game on a copy of the assets whose level4.json holds `text`.
    void startWith(const std::string& text) {
        auto_.reset();
        game_.reset();
        const fs::path assets = dir_ / "assets";
        fs::remove_all(assets);
        fs::create_directories(assets / "layouts");
        for (const auto& e : fs::directory_iterator(source_))
            if (e.path().filename() != "layouts") fs::create_symlink(e.path(), assets / e.path().filename());
        for (const auto& e : fs::directory_iterator(source_ / "layouts"))
            fs::copy_file(e.path(), assets / "layouts" / e.path().filename());
        std::ofstream(assets / "layouts" / "level4.json", std::ios::trunc) << text;
        ::setenv("LATCHKEY_ASSETS", assets.c_str(), 1);
        fs::remove(dir_ / "doors.json");
        game_ = std::make_unique<Game>(options((dir_ / "doors.json").string()));
        auto_ = std::make_unique<Automation>(*game_, [](const std::string&) { return std::string(); });
    }
    std::optional<std::string> oldAssets_;
    fs::path source_;
};

TEST_F(DamagedLevelTest, TheRoomIsRefusedOnTheLevelSelectAndTheOthersStillOpen) {
    const std::string whole = readBytes(std::string(LATCHKEY_ASSETS_DIR) + "/layouts/level4.json");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"emptied", ""},
        {"not JSON", "\x7f" "ELF garbage"},
        {"without the level's class", R"({"classes": {}})"},
        {"placing a class nobody defines", [&] {
             std::string t = whole;
             const std::size_t at = t.find("\"class\": \"");
             return t.replace(at + 10, 0, "Missing");
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.text);
        ASSERT_EQ(play(*auto_, kToTheDoors), "");
        for (int attempt = 0; attempt < 2; ++attempt) {
            ::testing::internal::CaptureStderr();
            ok("tap levl4\nwait 100");
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find("level 4 cannot be opened: level4.json"), std::string::npos) << said;
            EXPECT_EQ(get("screen"), "levelpage") << "never an empty stage";
            EXPECT_EQ(get("notice_mc.shown"), "true");
            EXPECT_EQ(get("notice_mc.heading_txt.text"), kRoomNotOpened.heading);
            EXPECT_EQ(get("shell.bgClip"), "none");
            ok("tap notice_mc.ok_btn\nexpect hidden:notice_mc.shown false");
        }
        // Every other door still opens.
        ok("tap levl3\nwait 100\nexpect screen addlevel\nexpect shell.bgClip level3\nexpect level.gamestart true");
        ok("tap options\nwait 600\ntap optionsPanel.levelSelectBtn\nwait 100\nexpect screen levelpage");
        ok("tap nextlevel\nwait 1000\ntap levl1\nwait 100\nexpect shell.bgClip level1");
    }
}

}  // namespace
}  // namespace lk
