// The tree's own rules held by tests: each folder of src/ includes only its own headers and those
// of the folders below it (runtime <- platform <- assets, nature <- shell <- room <- puzzles <-
// levels <- app), a level only the framework's and its own folder's, SDL only platform/sdl and
// app; and every parameterised test case lists by a readable name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace lk {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"runtime", {"runtime"}},
    {"platform", {"platform", "runtime"}},
    {"assets", {"assets", "platform", "runtime"}},
    {"nature", {"nature", "platform", "runtime"}},
    {"shell", {"shell", "assets", "nature", "platform", "runtime"}},
    {"room", {"room", "shell", "assets", "nature", "platform", "runtime"}},
    {"puzzles", {"puzzles", "room", "shell", "assets", "nature", "platform", "runtime"}},
    {"levels", {"levels", "puzzles", "room", "shell", "assets", "nature", "platform", "runtime"}},
    {"app", {"app", "levels", "puzzles", "room", "shell", "assets", "nature", "platform", "runtime"}},
};

std::vector<std::string> parts(const fs::path& p) {
    std::vector<std::string> out;
    for (const auto& part : p) out.push_back(part.string());
    return out;
}

bool isSdl(const std::string& included) { return included.rfind("SDL", 0) == 0; }

// What is wrong with `file` (relative to src/, "shell/mainclass.cpp") including `included` as
// written between the quotes or brackets; "" when nothing is. Paths that lead out of src/ (data
// the build puts in) are not a layer's business.
std::string layerFault(const std::string& file, const std::string& included, bool quoted) {
    const std::vector<std::string> from = parts(fs::path(file));
    const std::string layer = from.front();
    const bool sdlAllowed = layer == "app" || (layer == "platform" && from.size() > 2 && from[1] == "sdl");
    if (!quoted && isSdl(included))
        return sdlAllowed ? "" : file + " includes <" + included + ">: SDL only in platform/sdl and app";
    fs::path target = fs::path(included);
    if (included.rfind("../", 0) == 0 || included.rfind("./", 0) == 0)
        target = (fs::path(file).parent_path() / included).lexically_normal();
    const std::vector<std::string> to = parts(target);
    if (to.empty() || to.front() == ".." || !kMayInclude.count(to.front())) return "";
    const std::string into = to.front();
    if (!kMayInclude.at(layer).count(into))
        return file + " includes " + target.string() + ": " + layer + " may not include " + into;
    if (into == "platform" && to.size() > 2 && to[1] == "sdl" && !sdlAllowed)
        return file + " includes " + target.string() + ": SDL only in platform/sdl and app";
    // A level's folder is its own: another level's headers are not the framework.
    if (layer == "levels" && into == "levels" && from.size() > 2 && to.size() > 2 && from[1] != to[1])
        return file + " includes " + target.string() + ": a level includes no other level's folder";
    return "";
}

struct IncludeCase {
    const char* name;
    const char* file;
    const char* included;
    bool quoted;
    bool fault;
};
void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.name; }

class LayerRule : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(LayerRule, HoldsOrFails) {
    const IncludeCase& c = GetParam();
    const std::string fault = layerFault(c.file, c.included, c.quoted);
    EXPECT_EQ(!fault.empty(), c.fault) << fault;
}

const IncludeCase kIncludes[] = {
    {"shell_down_to_runtime", "shell/mainclass.h", "runtime/clip.h", true, false},
    {"shell_up_into_room", "shell/mainclass.cpp", "room/room_level.h", true, true},
    {"runtime_up_into_platform", "runtime/stage.cpp", "platform/services.h", true, true},
    {"room_up_into_puzzles", "room/room_level.cpp", "puzzles/dial_lock.h", true, true},
    {"level_into_the_framework", "levels/level3/level3.cpp", "room/scene_clip.h", true, false},
    {"level_into_its_own_folder", "levels/level3/level3.cpp", "levels/level3/level3_clips.h", true, false},
    {"level_into_another_level", "levels/level3/level3.cpp", "levels/level2/level2.h", true, true},
    {"catalogue_into_a_level", "levels/levels.cpp", "levels/level2/level2.h", true, false},
    {"level_into_app", "levels/level2/level2.cpp", "app/game.h", true, true},
    {"sdl_in_platform_sdl", "platform/sdl/sdl_video.cpp", "SDL.h", false, false},
    {"sdl_in_headless", "platform/headless/headless_services.cpp", "SDL.h", false, true},
    {"sdl_backend_from_the_shell", "shell/mainclass.cpp", "platform/sdl/sdl_video.h", true, true},
    {"sdl_in_app", "app/runner_desktop.cpp", "SDL.h", false, false},
    {"relative_up_into_room", "shell/settings.cpp", "../room/room_level.h", true, true},
    {"data_outside_src", "shell/settings.cpp", "../../settings/latchkey_settings.inc", true, false},
    {"system_header", "room/room_level.cpp", "map", false, false},
};

INSTANTIATE_TEST_SUITE_P(Includes, LayerRule, ::testing::ValuesIn(kIncludes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Layering, EveryIncludeOfSrcKeepsToItsLayer) {
    const fs::path src = fs::path(LATCHKEY_TEST_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        if (rel.find('/') == std::string::npos) continue;  // nothing stands at the top of src/
        ASSERT_TRUE(kMayInclude.count(parts(fs::path(rel)).front())) << rel << " is in no known layer";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string fault = layerFault(rel, m[2].str(), m[1].str() == "\"");
            EXPECT_EQ(fault, "") << "src/" << rel << ":" << n;
        }
    }
    EXPECT_GT(files, 50);
}

// Test listings name each case of a parameterised test: a case without a PrintTo shows up as a
// dump of its bytes (and a new address in every build) instead.
TEST(TestNames, EveryParameterisedCasePrintsReadably) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    int cases = 0;
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const char* param = suite.GetTestInfo(t)->value_param();
            if (!param) continue;
            ++cases;
            EXPECT_EQ(std::string(param).find("-byte object"), std::string::npos)
                << suite.name() << "." << suite.GetTestInfo(t)->name() << " lists as " << param
                << ": give its case a PrintTo";
        }
    }
    EXPECT_GT(cases, 20);
}

}  // namespace
}  // namespace lk
