/*
 * Plays random sessions against a game behind a Channel and stops at the first broken invariant,
 * which is thrown as a Fault and ends up as text in the report. Run owns one game at a time. Each
 * session opens it on a shared store file, may replay part of a walkthrough, then alternates a
 * random action, a look at the screen (observe) and, at intervals, a full check. Looking must
 * follow acting, because observe collects the flags and storage layout that the checks compare
 * with. The store file itself is read only after the game is closed.
 */
#include "monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/file_store.h"

namespace lk {

namespace {

namespace fs = std::filesystem;

// Clips are cut to this rectangle and random points are drawn from it, so generated coordinates
// stay within 0 to 1280 by 0 to 810.
constexpr double kStageW = 1280, kStageH = 810;

// A type of its own, so that go() turns only broken invariants into a report; other exceptions,
// such as a filesystem error, pass through to the caller of runMonkey.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A shown clip of the display tree, its bounds cut to the stage.
struct Target {
    // An unnamed clip can still be hit by a point, but randomName passes it over.
    std::string name;    // "" for a clip with no name
    std::string parent;  // the nearest named ancestor, "" if none
    // Stage coordinates after the cut; refreshTree keeps only clips at least 1 wide and 1 high.
    double x, y, w, h;
};

// The flags a level may clear again by its own rules: level one's selection flags and removal
// requests, level five's cup flags (each placing of the ball picks one winning cup anew).
const std::map<int, std::set<std::string>>& flagsThatMayFall() {
    // Built once, on the first call. A level without an entry may clear no flag at all, so a level
    // that gains a rule for clearing one needs it listed here, or checkFlags reports a fault.
    static const std::map<int, std::set<std::string>> table = [] {
        std::map<int, std::set<std::string>> t;
        for (int n : {1, 2, 3, 5, 6, 7, 8, 10, 14, 15}) t[1].insert("h" + std::to_string(n));
        for (int n = 1; n <= 13; ++n) t[1].insert("mi" + std::to_string(n));
        t[5] = {"use18", "use19", "use20"};
        return t;
    }();
    // Returned by reference to the static table, so iterators into it stay valid between calls.
    return table;
}

// Flag families of the levels: the room levels' th/use/open/fr/cl and level one's ph/n/h/mi.
constexpr const char* kFlagFamilies[] = {"th", "use", "open", "fr", "cl", "ph", "n", "h", "mi"};
// enterLevel asks for every family and number, 9 times 60 or 540 reads per level built; a flag
// numbered above this is not watched.
constexpr int kMaxFlagNumber = 60;

// checkStore relies on these spellings: selectCnt may rise, the others are fixed once recorded,
// and the last digit of a gameScore key is taken as the level number.
const char* const kStoreKeys[] = {"selectCnt",  "gameScore1", "gameScore2", "gameScore3", "gameScore4", "gameScore5",
                                  "timeCount1", "timeCount2", "timeCount3", "timeCount4", "timeCount5"};

// The page of the level select that navigateTo aims for: levels 1 and 2 on page 1, 3 and 4 on page
// 2, higher ones on page 3.
int pageOfLevel(int n) { return n <= 2 ? 1 : n <= 4 ? 2 : 3; }

// rfind with position 0 can match only at the start, so it does not search the rest of the string.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Rounds to one decimal to keep commands short: 12.34 becomes 123 tenths and prints as 12.3. The
// stream's default six digits are enough for stage coordinates, so no exponent appears.
std::string fmt(double v) {
    std::ostringstream o;
    o << std::lround(v * 10) / 10.0;
    return o.str();
}

// Holds references to the options, the factory and the report, all of which must outlive it;
// runMonkey keeps them alive for the whole run.
class Run {
public:
    Run(const MonkeyOptions& options, const ChannelFactory& channels, MonkeyReport& report)
        : opts_(options), channels_(channels), report_(report), rng_(options.seed) {
        // The store and tree files live here, and both paths stay the same for the whole run.
        fs::create_directories(opts_.workDir);
        store_ = (fs::path(opts_.workDir) / "monkey-store.json").string();
        tree_ = (fs::path(opts_.workDir) / "monkey-tree.txt").string();
        // The first session must not inherit progress from an earlier run, or the same seed could
        // play out differently.
        fs::remove(store_);
        findWalkthroughs();
    }

    // The event budget is tested between sessions and between random actions, and one action can
    // be several events, so the final count can end slightly above the budget.
    void go() {
        try {
            while (report_.events < opts_.events) session();
        } catch (const Fault& f) {
            // send() records a command before judging its reply, so when a reply itself is at
            // fault, the last entry saved here is the command that caused it.
            report_.failure = f.what();
            report_.lastCommands.assign(recent_.begin(), recent_.end());
        }
        // Closes the game on the fault path as well, where session() was left before its own
        // reset.
        game_.reset();
    }

private:
    // ---- talking to the game ----

    std::string send(const std::string& line) {
        // Every command passes through here, so these reply rules hold for input and queries
        // alike. An empty reply is a fault too, which is why blank lines and comments must never
        // be sent.
        std::string reply = game_->send(line);
        ++report_.commands;
        recent_.push_back(line + "  ->  " + reply);
        // Keeps the latest 60 exchanges, queries included, so the trail before a fault covers
        // fewer than 60 inputs.
        if (recent_.size() > 60) recent_.pop_front();
        // A bare "ok" is complete, but "ok " must carry a value and "error " a message; the size
        // tests refuse the prefix alone.
        const bool okReply = reply == "ok" || (startsWith(reply, "ok ") && reply.size() > 3);
        const bool errorReply = startsWith(reply, "error ") && reply.size() > 6;
        if (!okReply && !errorReply) throw Fault("a reply that is neither ok nor error: " + line);
        for (char c : reply)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) throw Fault("a control character in a reply: " + line);
        // An internal error counts as a fault even though it has the form of a valid error reply.
        if (startsWith(reply, "error internal")) throw Fault("the game threw: " + reply);
        return reply;
    }

    // An event: input or time.
    std::string event(const std::string& line) {
        // Counted before sending and charged to the screen last noted, so a tap that leads to
        // another screen belongs to the one it was made on.
        ++report_.events;
        ++report_.eventsOnScreen[screen_];
        if (levelUp_) ++report_.eventsInLevel[level_];
        return send(line);
    }

    // Tells an empty value from a failed read: "ok" gives "", "ok 5" gives "5", and an error gives
    // nullopt.
    std::optional<std::string> get(const std::string& path) {
        std::string r = send("get " + path);
        if (r == "ok") return std::string();
        if (startsWith(r, "ok ")) return r.substr(3);
        return std::nullopt;
    }

    // A clip's property whether the clip is shown or not.
    std::optional<std::string> getAny(const std::string& clip, const std::string& prop) {
        // Asked the way that answered last time first: most clips stay shown or hidden a while.
        bool& hiddenFirst = hiddenLast_[clip];
        // The remembered order is kept per clip, not per property. It flips only when the second
        // form answers; if both fail, the clip is taken as absent and the order stays as it was.
        const std::string shownPath = clip + "." + prop, hiddenPath = "hidden:" + shownPath;
        if (auto v = get(hiddenFirst ? hiddenPath : shownPath)) return v;
        auto v = get(hiddenFirst ? shownPath : hiddenPath);
        if (v) hiddenFirst = !hiddenFirst;
        return v;
    }

    // Turns a reading into an integer or a Fault that names what was read.
    long long number(const std::optional<std::string>& v, const std::string& what) {
        if (!v) throw Fault("cannot read " + what);
        try {
            std::size_t used = 0;
            long long n = std::stoll(*v, &used);
            // stoll stops at the first character it cannot use, so "3.5" would pass as 3 without
            // this test. The throw lands in the catch below and becomes a Fault like any other bad
            // number.
            if (used != v->size()) throw std::invalid_argument(*v);
            return n;
        } catch (const std::exception&) {
            throw Fault(what + " is not a whole number: " + *v);
        }
    }

    // A clip that cannot be read counts as not shown, because an empty optional never equals
    // "true".
    bool shown(const std::string& clip) { return get(clip + ".shown") == "true"; }

    // ---- sessions ----

    void findWalkthroughs() {
        // Without a scripts directory the list stays empty and every session roams. A directory
        // that cannot be opened has the same effect, since the error code overload does not throw
        // for it.
        if (opts_.scriptsDir.empty()) return;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(opts_.scriptsDir, ec)) {
            const std::string name = e.path().filename().string();
            const std::string suffix = "_walkthrough.lk";
            if (startsWith(name, "level") && name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                std::vector<std::string> lines;
                std::ifstream in(e.path());
                for (std::string l; std::getline(in, l);) {
                    // Scripts with CRLF line ends would otherwise send a carriage return inside
                    // the command.
                    if (!l.empty() && l.back() == '\r') l.pop_back();
                    // Comments get no reply; pictures are not the monkey's business.
                    if (l.find_first_not_of(" \t") == std::string::npos || l[0] == '#') continue;
                    // Only the input: what the script expects is its own test's business, and a
                    // game gone wrong on the way is for the monkey's checks to find.
                    if (startsWith(l, "shot ") || startsWith(l, "tree ") || startsWith(l, "expect ") ||
                        startsWith(l, "get "))
                        continue;
                    lines.push_back(l);
                }
                // A script that starts from a store of its own has it beside it as NAME.store.json.
                fs::path start = e.path();
                // Swaps only the last extension: level1_walkthrough.lk looks for
                // level1_walkthrough.store.json.
                start.replace_extension(".store.json");
                // Scripts with no input left are dropped, so playWalkthroughPrefix can count on at
                // least one line.
                if (!lines.empty()) walkthroughs_.push_back({std::move(lines), fs::exists(start) ? start.string() : ""});
            }
        }
        // Directory order is unspecified; sorting by content makes a given seed pick the same
        // script wherever the run takes place.
        std::sort(walkthroughs_.begin(), walkthroughs_.end(),
                  [](const Walkthrough& a, const Walkthrough& b) { return a.lines < b.lines; });
    }

    void session() {
        ++report_.sessions;
        // No replay before the levels have been discovered, so the first session always roams.
        // After that about three sessions in ten replay.
        const bool replay = !walkthroughs_.empty() && discovered_ && chance(0.3);
        // The old game must be gone before the store file is removed, replaced or edited below.
        game_.reset();
        const Walkthrough* script = replay ? &walkthroughs_[pick(walkthroughs_.size())] : nullptr;
        if (script) {
            // A walkthrough plays from a fresh install (or its own store) with the seed the
            // scripts are written for.
            fs::remove(store_);
            if (!script->store.empty()) fs::copy_file(script->store, store_);
            // The store was just replaced, so values recorded from the old one no longer bind;
            // keeping them would make checkStore report them as gone.
            recorded_.clear();
            game_ = channels_(store_, 7);
        } else {
            // The store is carried over from the session before, and recorded_ with it, so a score
            // must survive from one game to the next.
            unlockEveryLevel();
            game_ = channels_(store_, rng_());
        }
        screen_ = "loading";
        // Makes the first level seen in the new game count as newly built, so its flags are never
        // compared with those of the last game.
        levelUp_ = false;
        treeStale_ = true;
        if (script) playWalkthroughPrefix(script->lines);
        if (!discovered_) discoverLevels();
        // Draws a length from 300 up to longestSession. The min keeps the range valid when
        // longestSession is smaller: with 100, both ends are 100.
        const long length = std::uniform_int_distribution<long>(std::min(300L, opts_.longestSession),
                                                                opts_.longestSession)(rng_);
        for (long n = 0; n < length && report_.events < opts_.events; ++n) {
            randomEvent();
            if (observe()) break;  // the game exited
            // The counter is not reset between sessions, so the interval runs on across games and
            // replays.
            if (++sinceCheck_ >= opts_.checkEvery) {
                sinceCheck_ = 0;
                fullCheck();
            }
            // Logs once for each block of 100000 events, by comparing block numbers; an action
            // that jumps past an exact multiple still triggers it.
            if (opts_.log && report_.events / 100000 != lastLogged_) {
                lastLogged_ = report_.events / 100000;
                *opts_.log << "monkey: " << report_.events << " events, " << report_.sessions << " sessions" << std::endl;
            }
        }
        // Covers the actions since the last periodic check. If the game has exited, fullCheck
        // counts itself and returns without comparing anything.
        fullCheck();
        if (get("app") == "exited") ++report_.exits;
        // Closes the game first, so that checkStoreFile reads the file as the finished game left
        // it.
        game_.reset();
        checkStoreFile();
    }

    // Roaming sessions start with every door open, so level five is reached too.
    void unlockEveryLevel() {
        FileStore store(store_);
        // Only ever raises the count: 2 becomes 5 while 6 stays, so checkStore cannot mistake this
        // edit for a fall.
        if (store.getNumber("selectCnt").value_or(0) >= 5) return;
        store.setNumber("selectCnt", 5);
        if (!store.flush()) throw Fault("cannot prepare the store " + store_);
    }

    // Plays the first k lines, then hands the game over to random input from wherever that leaves
    // it. The lines go through send(), not event(), so a replay uses none of the event budget.
    void playWalkthroughPrefix(const std::vector<std::string>& lines) {
        // Counted even when the script breaks off at its first line.
        ++report_.replays;
        // A quarter play the whole level, so what its completion writes is covered too.
        const std::size_t k = chance(0.25) ? lines.size() : 1 + pick(lines.size());
        for (std::size_t i = 0; i < k; ++i) {
            if (startsWith(send(lines[i]), "error")) break;  // off the script's path: roam from here
            if (observe()) return;
            if (++sinceCheck_ >= opts_.checkEvery) {
                sinceCheck_ = 0;
                fullCheck();
            }
        }
        fullCheck();
    }

    // Which levels are built: each door is tried once; a built level shows a scene.
    void discoverLevels() {
        // Set before trying, since discovery happens once per run, in the first session.
        discovered_ = true;
        for (int n = 1; n <= 9; ++n) {
            if (!navigateTo(n)) {
                // Being on the level page without a readable door n means the doors have run out,
                // so the search ends. Any other failure, such as a locked door, only skips this
                // number.
                if (get("screen") == "levelpage" && !getAny("levl" + std::to_string(n), "frame")) break;
                continue;
            }
            // navigateTo returns as soon as the level screen appears; the wait gives a scene time
            // to show, and observe then records the level as built.
            event("wait 50");
            observe();
        }
    }

    // ---- what the game shows ----

    // After every event: the screen, and whether a (new) level is up. True once the game exited.
    bool observe() {
        if (get("app") == "exited") return true;
        const std::string screen = get("screen").value_or("?");
        const std::string scene = get("scene").value_or("none");
        // A change of screen or scene makes the saved clip list useless for aiming.
        if (screen != screen_ || scene != scene_) treeStale_ = true;
        screen_ = screen;
        scene_ = scene;
        // The level screen alone is not enough; until there is a scene, no level counts as up.
        const bool up = screen == "addlevel" && scene != "none";
        if (screen == "escapepage") report_.sawGameComplete = true;
        // Runs only on the step from no level to a level, so the flags and storage counts stay
        // those of that level until levelUp_ drops again.
        if (up && !levelUp_) enterLevel();
        levelUp_ = up;
        return false;
    }

    // A level was built: it starts from nothing, so what was seen of the last one is dropped.
    void enterLevel() {
        level_ = static_cast<int>(number(get("shell.lev"), "shell.lev"));
        report_.builtLevels.insert(level_);
        flags_.clear();
        for (const char* family : kFlagFamilies)
            for (int n = 1; n <= kMaxFlagNumber; ++n) {
                const std::string flag = family + std::to_string(n);
                // Keeps the starting value of each flag that reads as a boolean. The other names
                // in the grid do not exist in this level and are ignored from here on.
                if (auto v = get("level." + flag); v == "true" || v == "false") flags_[flag] = *v == "true";
            }
        // Level one keeps its items in `inventory` (objN); the room levels in `storagedevice` (stobjN).
        const bool levelOne = getAny("inventory", "frame").has_value();
        // Whichever device exists decides the clip names that checkStorage builds, such as
        // inventory.obj3 or storagedevice.stobj3.
        device_ = levelOne ? "inventory" : "storagedevice";
        itemPrefix_ = levelOne ? "obj" : "stobj";
        itemsHiddenUntilPickedUp_ = !levelOne;
        // Slots and items are counted up from 1 until one cannot be read, so their numbers must
        // run without gaps. A count of 0 slots turns the storage check off.
        slots_ = 0;
        while (getAny(device_ + ".pos" + std::to_string(slots_ + 1), "free")) ++slots_;
        items_ = 0;
        while (getAny(device_ + "." + itemPrefix_ + std::to_string(items_ + 1), "refid")) ++items_;
    }

    // Has the game write its display tree to a file and rebuilds targets_ from it. Pointers into
    // targets_ do not survive this call.
    void refreshTree() {
        treeStale_ = false;
        targets_.clear();
        if (startsWith(send("tree " + tree_), "error")) throw Fault("cannot write the display tree to " + tree_);
        std::ifstream in(tree_);
        // Each line: indent, name, [class], frame a/b, maybe "label", maybe hidden, bounds x,y wxh.
        std::vector<std::pair<bool, std::string>> path;  // shown, nearest named ancestor, per depth
        for (std::string line; std::getline(in, line);) {
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent == std::string::npos) continue;
            // Two spaces of indent make one level, so six spaces are depth 3 and the parent is
            // path[2].
            const std::size_t depth = indent / 2;
            const std::string name = line.substr(indent, line.find(' ', indent) - indent);
            const std::size_t b = line.rfind(" bounds ");
            if (b == std::string::npos) continue;
            // Looks at the 7 characters just before " bounds ", the length of " hidden"; a clip or
            // label that merely contains the word elsewhere does not count.
            const bool visible = line.compare(b >= 7 ? b - 7 : 0, 7, " hidden") != 0;
            double x = 0, y = 0, w = 0, h = 0;
            char comma = 0, times = 0;
            std::istringstream bounds(line.substr(b + 8));
            bounds >> x >> comma >> y >> w >> times >> h;
            // Cuts the path back to this clip's ancestors. Going from depth 4 to depth 2 keeps
            // entries 0 and 1, so the clip is judged by its own parent.
            path.resize(depth);
            const bool parentShown = depth == 0 || path[depth - 1].first;
            const std::string ancestor = depth == 0 ? "" : path[depth - 1].second;
            const bool isShown = visible && parentShown;
            // Being hidden passes down to all descendants. An unnamed clip hands on its ancestor's
            // name, so children still learn the nearest named one.
            path.emplace_back(isShown, name == "-" ? ancestor : name);
            // The hidden clip has already joined the path, which its children need; only then is
            // it left out as a target. The root is never a target either.
            if (!isShown || depth == 0) continue;
            // Cuts the bounds to the stage: x = -20 with width 50 leaves 0 to 30. Clips that end
            // up less than 1 wide or high cannot be aimed at and are dropped.
            const double x0 = std::max(0.0, x), y0 = std::max(0.0, y);
            const double x1 = std::min(kStageW, x + w), y1 = std::min(kStageH, y + h);
            if (x1 - x0 < 1 || y1 - y0 < 1) continue;
            targets_.push_back({name == "-" ? "" : name, ancestor, x0, y0, x1 - x0, y1 - y0});
        }
    }

    // ---- random input ----

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // An index from 0 to n - 1. n must not be 0, or n - 1 wraps round to a huge bound; callers
    // test for an empty list first.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    // All randomness comes from rng_, so adding, removing or reordering a draw changes everything
    // a given seed plays afterwards.
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

    // Mostly a point inside a shown clip, with one in five anywhere on the stage.
    std::pair<double, double> randomPoint() {
        // Clips move without a change of screen, so the list is also renewed on every sixth point.
        // Doing it for each point would cost a tree dump and a file read every time.
        if (treeStale_ || ++sinceTree_ >= 6) {
            sinceTree_ = 0;
            refreshTree();
        }
        if (targets_.empty() || chance(0.2)) return {uniform(0, kStageW), uniform(0, kStageH)};
        const Target& t = targets_[pick(targets_.size())];
        return {uniform(t.x, t.x + t.w), uniform(t.y, t.y + t.h)};
    }

    std::string at(const char* cmd, std::pair<double, double> p) {
        return std::string(cmd) + " " + fmt(p.first) + " " + fmt(p.second);
    }

    // Gives a named clip, three times in ten qualified by its nearest named ancestor where it has
    // one, so both ways of addressing a clip are used. Nothing comes back when no named clip is
    // shown.
    std::optional<std::string> randomName() {
        if (treeStale_) refreshTree();
        std::vector<const Target*> named;
        for (const Target& t : targets_)
            if (!t.name.empty()) named.push_back(&t);
        if (named.empty()) return std::nullopt;
        const Target& t = *named[pick(named.size())];
        if (!t.parent.empty() && chance(0.3)) return t.parent + "." + t.name;
        return t.name;
    }

    // Performs one random action, which may be several events or, when no clip fits, none. The
    // bounds below are cumulative percentages: r under 30 is a tap at a point, 30 to 40 a tap by
    // name, and so on.
    void randomEvent() {
        // The quit dialog is mostly answered No: a Yes ends the game, and games should be long.
        if (shown("gamesClose_mc") && chance(0.9)) {
            event("tap no_btn");
            return;
        }
        const double r = uniform(0, 100);
        if (r < 30) {
            event(at("tapat", randomPoint()));
        } else if (r < 40) {
            if (auto name = randomName()) event("tap " + *name);
            else event(at("tapat", randomPoint()));
        } else if (r < 47) {
            // A drag by hand: press, a few moves, release somewhere else.
            auto from = randomPoint(), to = randomPoint();
            event(at("downat", from));
            // One to eight moves, so the whole gesture is 3 to 10 events. With 4 steps t runs
            // 0.25, 0.5, 0.75, 1, and the last move lands on the release point.
            const int steps = 1 + static_cast<int>(pick(8));
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps;
                event(at("moveat", {from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t}));
            }
            event(at("upat", to));
        } else if (r < 50) {
            // Both names are drawn before the test, and nothing is sent unless both exist. Three
            // times in ten the first clip is named again as a third.
            auto a = randomName(), b = randomName();
            if (a && b) event("drag " + *a + " " + *b + (chance(0.3) ? " " + *a : ""));
        } else if (r < 54) {
            // A press, release or move without its partners, so the game also meets gestures that
            // never began or never ended.
            const char* lone[] = {"downat", "upat", "moveat"};
            event(at(lone[pick(3)], randomPoint()));
        } else if (r < 55.5) {
            event("key back");
        } else if (r < 60) {
            event(chance(0.5) ? "focus out" : "focus in");
        } else if (r < 82) {
            // Mostly short waits: 85% up to 400 ms, 13% from 400 to 3000 ms and 2% from 3 to 12 s,
            // enough to let longer sequences finish now and then.
            const double k = uniform(0, 1);
            const long ms = k < 0.85 ? std::lround(uniform(0, 400)) : k < 0.98 ? std::lround(uniform(400, 3000))
                                                                               : std::lround(uniform(3000, 12000));
            event("wait " + std::to_string(ms));
        } else if (r < 84) {
            event("ad hide");
        } else if (r < 86) {
            const char* answers[] = {"rate now", "rate later", "rate never"};
            event(answers[pick(3)]);
        } else if (r < 87) {
            junk();
        } else if (r < 90) {
            // Goes straight to a level known to be built, which random taps would seldom reach.
            // The result is ignored, since any screen is a fair place to go on from.
            if (!report_.builtLevels.empty()) {
                auto it = report_.builtLevels.begin();
                std::advance(it, static_cast<long>(pick(report_.builtLevels.size())));
                navigateTo(*it);
            }
        } else {
            // Presses aimed at the clips the game names most: the controls of the screens.
            const char* controls[] = {"back_btn", "play_btn", "options", "closeOp", "levelSelectBtn", "menuBtn",
                                      "sound", "nextlevel", "prevlevel", "no_btn", "yes_btn", "more_btn",
                                      "next_inv", "prev_inv", "nextbtnn", "Again_btn", "backbtnn", "rate_mc"};
            // Usually most of these controls are not on the current screen; the error reply to
            // such a tap is acceptable.
            const std::string c = controls[pick(std::size(controls))];
            // Leaving the game is rare: the quit dialog's Yes only now and then.
            if (c != "yes_btn" || chance(0.05)) event("tap " + c);
        }
    }

    // A malformed command gets an error and changes nothing that is checked.
    void junk() {
        const char* lines[] = {"tap", "wait -1", "wait 1e9", "tapat 1 2 3", "get", "get level.", "drag a",
                               "key", "focus", "expect", "tapat nan 4", "tap ..", "get @.x", "frobnicate 1",
                               "move @", "get hidden:", "tapat 99999 1", "wait 18446744073709551616"};
        const std::string line = lines[pick(std::size(lines))];
        // Counted by hand because this bypasses event(), so junk lines add to the total but not to
        // the tables by screen and by level.
        ++report_.events;
        if (!startsWith(send(line), "error ")) throw Fault("a malformed command was taken: " + line);
    }

    // Through the menus into level `n`, as a player goes: title, level select, the door.
    bool navigateTo(int n) {
        // Reads the screen afresh on each round and takes one step from there, so it works from
        // any known screen. The limit of 14 rounds stops it circling for ever when a step has no
        // effect.
        for (int step = 0; step < 14; ++step) {
            if (get("app") == "exited") return false;
            if (shown("gamesClose_mc")) {
                event("tap no_btn");
                event("wait 800");
                continue;
            }
            const std::string screen = get("screen").value_or("");
            // Updated before acting, so the events below are charged to the screen they happen on.
            screen_ = screen;
            if (screen == "loading") {
                event("wait 1000");
            } else if (screen == "playPage") {
                event("tap play_btn");
            } else if (screen == "levelpage") {
                const std::string door = "levl" + std::to_string(n);
                if (!getAny(door, "frame")) return false;  // no such door
                const std::string r = event("tap " + door);
                // An "ok" means the door took the tap, and the screen then decides between entered
                // and locked. An error means it could not be tapped, so a page is turned and the
                // next round tries again.
                if (startsWith(r, "ok")) {
                    event("wait 20");
                    if (get("screen") == "addlevel") return true;
                    return false;  // a locked door
                }
                const long long page = number(get("shell.carouselPage"), "shell.carouselPage");
                // A page below the wanted one is left by prevlevel: for level 5 on page 1, 1 is
                // less than 3. Page 0 and pages at or past the wanted one use nextlevel.
                event(page != 0 && page < pageOfLevel(n) ? "tap prevlevel" : "tap nextlevel");
                event("wait 1100");
            } else if (screen == "addlevel") {
                // Without the options control there is no way out of the level from here, so the
                // attempt is given up.
                if (startsWith(event("tap options"), "error")) return false;
                event("wait 600");
                event("tap levelSelectBtn");
                event("wait 50");
            } else if (screen == "escapepage") {
                event("tap nextbtnn");
            } else if (screen == "scorepage") {
                event("tap Again_btn");
                event("wait 100");
            } else {
                return false;
            }
            observe();
        }
        return false;
    }

    // ---- invariants ----

    void fullCheck() {
        // The store is checked on any screen, but flags and storage only while a level is up,
        // because their clips belong to it.
        ++report_.checks;
        if (get("app") == "exited") return;
        checkStore();
        if (!levelUp_) return;
        checkFlags();
        checkStorage();
    }

    void checkFlags() {
        const auto& mayFall = flagsThatMayFall();
        const auto allowed = mayFall.find(level_);
        // Compares each flag with its value at the last check. A flag may rise at any time; once
        // up, it must stay up unless the level's entry allows the fall.
        for (auto& [flag, was] : flags_) {
            const auto v = get("level." + flag);
            if (v != "true" && v != "false") throw Fault("level " + std::to_string(level_) + ": flag " + flag + " is gone");
            const bool now = *v == "true";
            if (was && !now && (allowed == mayFall.end() || !allowed->second.count(flag)))
                throw Fault("level " + std::to_string(level_) + ": flag " + flag + " fell");
            // Stored after the test, so a permitted fall becomes the new starting point and the
            // flag may rise again.
            was = now;
        }
    }

    void checkStorage() {
        if (slots_ == 0) return;
        const std::string where = "level " + std::to_string(level_) + " " + device_ + ": ";
        // One entry more than there are slots, leaving index 0 unused so that slot numbers serve
        // directly as indices.
        std::vector<long long> free(static_cast<std::size_t>(slots_) + 1), object(free.size());
        int taken = 0;
        // All slots are read before any is judged, because the rule on order needs the total. With
        // free values 1, 0, 1, taken is 2 and slot 2 breaks the rule.
        for (int s = 1; s <= slots_; ++s) {
            const std::string slot = device_ + ".pos" + std::to_string(s);
            free[static_cast<std::size_t>(s)] = number(getAny(slot, "free"), slot + ".free");
            object[static_cast<std::size_t>(s)] = number(getAny(slot, "objectId"), slot + ".objectId");
            if (free[static_cast<std::size_t>(s)] == 1) ++taken;
        }
        std::set<long long> held;
        for (int s = 1; s <= slots_; ++s) {
            const auto u = static_cast<std::size_t>(s);
            const std::string slot = "pos" + std::to_string(s);
            // Taken slots are 1..n.
            if ((free[u] == 1) != (s <= taken)) throw Fault(where + "the taken slots are not 1 to " + std::to_string(taken));
            if (free[u] == 0) {
                if (object[u] != 0) throw Fault(where + "empty " + slot + " holds item " + std::to_string(object[u]));
                continue;
            }
            // Reached only by values other than 0 and 1, which the counting above treated as not
            // taken.
            if (free[u] != 1) throw Fault(where + slot + ".free is " + std::to_string(free[u]));
            const long long n = object[u];
            if (n < 1 || n > items_) throw Fault(where + "taken " + slot + " holds item " + std::to_string(n));
            // insert reports false when the item is already in the set, which means two slots
            // claim it.
            if (!held.insert(n).second) throw Fault(where + "item " + std::to_string(n) + " is in two slots");
            const std::string item = device_ + "." + itemPrefix_ + std::to_string(n);
            // The link has to hold both ways: if slot 2 holds item 7, then item 7 must have refid
            // 2.
            if (number(getAny(item, "refid"), item + ".refid") != s)
                throw Fault(where + slot + " holds item " + std::to_string(n) + " but its refid is not " + std::to_string(s));
            if (number(getAny(item, "id"), item + ".id") != n) throw Fault(where + item + ".id is not " + std::to_string(n));
        }
        // The other way round: an item on show in the storage device sits in the slot its refid names.
        if (!itemsHiddenUntilPickedUp_) return;
        // Catches what the slot loop cannot see: an item visible in the device that no slot points
        // to. Its refid is read only for the message.
        for (int n = 1; n <= items_; ++n) {
            const std::string item = device_ + "." + itemPrefix_ + std::to_string(n);
            if (getAny(item, "visible") != "true" || held.count(n)) continue;
            const long long s = number(getAny(item, "refid"), item + ".refid");
            throw Fault(where + item + " is on show with refid " + std::to_string(s) + " but no slot holds it");
        }
    }

    // What reached the disk: the unlock count never falls, a recorded score or time never changes.
    void checkStore() {
        // recorded_ holds the first value seen for each key. An absent key is fine until it has
        // been seen once; after that its absence is a fault.
        for (const char* key : kStoreKeys) {
            const auto v = get(std::string("store.") + key);
            if (!v) throw Fault(std::string("cannot read store.") + key);
            if (*v == "absent") {
                if (recorded_.count(key)) throw Fault(std::string("store.") + key + " was recorded and is gone");
                continue;
            }
            const std::string k = key;
            // The last character gives the level: gameScore3 yields '3' - '0', which is 3.
            if (startsWith(k, "gameScore")) report_.levelsCompleted.insert(k.back() - '0');
            auto it = recorded_.find(k);
            if (it == recorded_.end()) {
                recorded_[k] = *v;
            } else if (k == "selectCnt") {
                // Compared as numbers, since as text "10" would sort below "9". The other keys are
                // compared as text, because they must not change at all.
                if (std::stod(*v) < std::stod(it->second)) throw Fault("store.selectCnt fell from " + it->second + " to " + *v);
                it->second = *v;
            } else if (it->second != *v) {
                throw Fault("store." + k + " changed from " + it->second + " to " + *v);
            }
        }
    }

    // Between games: the file always reads back whole, and nothing was ever judged damaged.
    void checkStoreFile() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(opts_.workDir, ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                throw Fault("the store was kept aside as damaged: " + e.path().string());
        // No file is acceptable: a game may end before it has saved anything.
        if (!fs::exists(store_)) return;
        std::ifstream in(store_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::map<std::string, double> values;
        if (!parseStore(bytes, values)) throw Fault("the store file does not read back: " + store_);
    }

    const MonkeyOptions& opts_;
    const ChannelFactory& channels_;
    MonkeyReport& report_;
    // Seeded once from the options; it also supplies the game seed for roaming sessions, while
    // replays use the fixed seed 7.
    std::mt19937_64 rng_;
    std::unique_ptr<Channel> game_;
    std::string store_, tree_;
    struct Walkthrough {
        std::vector<std::string> lines;  // its input lines
        std::string store;               // the store it starts from; "" a fresh install
    };
    std::vector<Walkthrough> walkthroughs_;
    std::deque<std::string> recent_;
    std::map<std::string, bool> hiddenLast_;

    bool discovered_ = false;
    std::string screen_ = "loading", scene_ = "none";
    bool levelUp_ = false;
    int level_ = 0;
    // The value of each watched flag at the last check, or on entering the level if no check has
    // run since.
    std::map<std::string, bool> flags_;
    std::string device_, itemPrefix_;
    // False for level one, where checkStorage leaves out the test for visible items that no slot
    // holds.
    bool itemsHiddenUntilPickedUp_ = true;
    int slots_ = 0, items_ = 0;
    std::map<std::string, std::string> recorded_;

    std::vector<Target> targets_;
    // Set by a new session or a change of screen or scene, and cleared only by refreshTree.
    bool treeStale_ = true;
    int sinceTree_ = 0;
    int sinceCheck_ = 0;
    long lastLogged_ = 0;
};

}  // namespace

// A fault comes back in the report's failure text instead of as an exception; an empty text means
// the run found none.
MonkeyReport runMonkey(const MonkeyOptions& options, const ChannelFactory& channels) {
    MonkeyReport report;
    Run run(options, channels, report);
    run.go();
    return report;
}

void printReport(const MonkeyReport& r, std::ostream& out) {
    out << "events " << r.events << ", commands " << r.commands << ", checks " << r.checks << ", sessions "
        << r.sessions << " (" << r.replays << " from a walkthrough)\n";
    out << "built levels:";
    for (int n : r.builtLevels) out << " " << n;
    out << "\nevents by screen:";
    for (const auto& [screen, n] : r.eventsOnScreen) out << " " << screen << " " << n;
    out << "\nevents by level:";
    for (const auto& [level, n] : r.eventsInLevel) out << " " << level << " " << n;
    out << "\ngames left by the quit dialog: " << r.exits
        << (r.sawGameComplete ? "; the game-complete screen was reached" : "") << "\nlevels recorded as completed:";
    for (int n : r.levelsCompleted) out << " " << n;
    out << "\n";
    // The command trail is printed only with a fault, oldest first, so the last line is the
    // exchange nearest to it.
    if (r.failure.empty()) {
        out << "no fault found\n";
        return;
    }
    out << "FAULT: " << r.failure << "\nthe commands before it:\n";
    for (const auto& c : r.lastCommands) out << "  " << c << "\n";
}

}  // namespace lk
