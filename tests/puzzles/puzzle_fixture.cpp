/*
 * Answers the puzzles' questions from plain maps that tests may also write to directly, and
 * records flag, freefun and scene requests in one log in the order they come. Once attached, the
 * level has wire as the script of each frame, so entering a scene gives its buttons their
 * handlers, chosen by name. field makes the same state readable to automation commands. The two
 * functions at the end register the class and build game options that put it in the catalogue as
 * the fixture level.
 */
#include "puzzles/puzzle_fixture.h"

#include <cctype>
#include <memory>

#include "puzzles/puzzle_terms.h"
#include "runtime/stage.h"

namespace lk::test {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Flag names are a family of letters and a number ("th2", "open10").
bool looksLikeFlag(std::string_view name) {
    std::size_t i = 0;
    while (i < name.size() && std::islower(static_cast<unsigned char>(name[i]))) ++i;
    // Both parts must be there: "th" stops with i at the end and "2" with i at 0, and neither
    // counts as a flag name.
    if (i == 0 || i == name.size()) return false;
    for (; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

bool PuzzleFixtureLevel::flag(std::string_view name) const {
    // A flag that was never set reads as false, and find, unlike operator[], does not add it to
    // the map.
    auto it = flags.find(name);
    return it != flags.end() && it->second;
}

void PuzzleFixtureLevel::setFlag(std::string_view name, bool value) {
    flags[std::string(name)] = value;
    // The entry holds the name but not the value. Code that writes to flags directly leaves no
    // entry, which lets tests prepare a state and still compare the whole log.
    log.push_back("flag " + std::string(name));
}

int PuzzleFixtureLevel::itemPictureFrame(int item) const {
    auto it = pictures.find(item);
    // An item without an entry shows frame 1.
    return it == pictures.end() ? 1 : it->second;
}

void PuzzleFixtureLevel::freefun(int n) {
    // The array has four slots so that n is the index itself, with slot 0 unused. A number outside
    // 1 to 3 is logged but not counted, as it would have no slot of its own.
    if (n >= 1 && n <= 3) ++freefunCalls[static_cast<std::size_t>(n)];
    log.push_back("freefun " + std::to_string(n));
}

void PuzzleFixtureLevel::showScene(std::string_view label) {
    log.push_back("scene " + std::string(label));
    gotoAndStop(label);
}

Clip* PuzzleFixtureLevel::levelClip(std::string_view name) { return descendant(name); }

std::optional<Value> PuzzleFixtureLevel::field(std::string_view name) const {
    // The clip's own fields come first; the names below are tried only when it has no answer.
    if (auto v = Clip::field(name)) return v;
    // Must stay ahead of the flag test: "freefun2" also has the shape of a flag name and would
    // read as false there.
    for (int n = 1; n <= 3; ++n)
        if (name == "freefun" + std::to_string(n)) return static_cast<long long>(freefunCalls[static_cast<std::size_t>(n)]);
    if (name == "log") {
        std::string all;
        for (const auto& e : log) all += (all.empty() ? "" : ", ") + e;
        return all;
    }
    if (looksLikeFlag(name)) return flag(name);
    return std::nullopt;
}

void PuzzleFixtureLevel::onAttached() {
    // The buttons differ from scene to scene, so each frame needs the script to wire the ones it
    // brings.
    for (int f = 1; f <= totalFrames(); ++f) setFrameScript(f, [this] { wire(); });
    if (Clip* panel = child("panel4")) {
        if (Clip* close = panel->child("close4"))
            close->on(PointerType::Click, [panel](const PointerEvent&) { panel->hide(); }, "fx");
    }
}

void PuzzleFixtureLevel::wire() {
    stop();
    for (const auto& c : children()) {
        Clip* b = c.get();
        const std::string& n = b->name();
        // Stays empty for a child whose name fits no case below; such a child is skipped and gets
        // neither button mode nor a handler.
        PointerHandler fn;
        if (n == "home") {
            fn = [this](const PointerEvent&) { gotoAndStop("bg1"); };
        } else if (n == "go_soll3") {
            // This case stands before the general go_ prefix, which would look for a scene
            // "at_soll3"; the puzzle opens in panel4 without a change of scene.
            fn = [this](const PointerEvent&) {
                Clip* panel = child("panel4");
                if (!panel) return;
                panel->show();
                // Through frame 1, so the lock on frame 3 is a new one on every opening.
                if (Clip* objj = panel->child("objj")) {
                    objj->gotoAndStop(1);
                    objj->gotoAndStop(3);
                }
            };
        } else if (startsWith(n, "go_")) {
            // "go_solu5" gives "at_solu5". The text is captured by value, so the handler does not
            // depend on the reference n.
            fn = [this, scene = "at_" + n.substr(3)](const PointerEvent&) { gotoAndStop(scene); };
        } else if (startsWith(n, "set_")) {
            fn = [this, f = n.substr(4)](const PointerEvent&) { flags[f] = true; };
        } else if (startsWith(n, "pic_")) {
            // pic_N_F
            const auto sep = n.find('_', 4);
            // The search for the second underscore starts at 4, past the one in "pic_": for
            // "pic_1_2" it is at 5, which gives item 1 and frame 2. With no second underscore the
            // frame is 0.
            const int item = numberAfter(n.substr(0, sep), "pic_");
            const int frame = sep == std::string::npos ? 0 : numberAfter(n.substr(sep), "_");
            fn = [this, item, frame](const PointerEvent&) { pictures[item] = frame; };
        }
        if (!fn) continue;
        b->setButtonMode(true);
        b->on(PointerType::Press, std::move(fn), "fx");
    }
    // solu4 stands on frame 2 of `pux`, which the level shows once its scene is entered.
    if (Clip* pux = child("pux")) pux->gotoAndStop(2);
}

void registerPuzzleFixture(Stage& stage) {
    stage.registerClass(kPuzzleFixtureClass, [] { return std::make_unique<PuzzleFixtureLevel>(); });
}

GameOptions puzzleFixtureOptions(const std::string& storePath, std::uint64_t seed) {
    GameOptions o;
    o.storePath = storePath;
    o.seed = seed;
    o.extraLayoutDirs = {LATCHKEY_TEST_DIR "/fixtures"};
    o.registerExtra = registerPuzzleFixture;
    o.levels = [](LevelCatalogue& levels) { levels.replace(kPuzzleFixtureLevel, kPuzzleFixtureClass); };
    return o;
}

}  // namespace lk::test
