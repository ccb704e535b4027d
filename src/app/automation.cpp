/*
 * Drives the game from text, one command per line, and answers each command with a single line
 * that starts with ok or error. A line is split into words and dispatched; pointer commands turn a
 * clip's name into a point on the stage and hand that point to the game, while reads go through
 * one path lookup shared by get and expect. Clip names are found by searching the live tree from
 * the top-most clip down, so the same name can lead to another clip once the screen changes.
 * Helpers pass failures back as an error text, which becomes the reply, and exceptions are caught
 * at the entry point, so a failed command does not end a script by itself.
 */
#include "app/automation.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/game.h"
#include "platform/headless/headless_services.h"
#include "platform/output_file.h"
#include "runtime/number_text.h"
#include "runtime/stage.h"
#include "shell/hint_card.h"
#include "shell/mainclass.h"

namespace lk {

namespace {

// Runs of spaces and tabs count as one separator and give no empty words, so the word counts
// tested in exec are exact. No quoting exists: a clip name or file name holding a space cannot be
// given.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Empty parts are kept on purpose: "a..b" gives "a", "", "b", and an empty string gives one empty
// part. resolve relies on seeing them to refuse a malformed name.
std::vector<std::string> splitDots(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '.') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Infinity and NaN are refused, so coordinates are finite by the time they reach onScreen, and
// expect compares such values as text.
std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    double d = 0;
    if (!readNumber(s, d) || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<long long> parseInt(const std::string& s) {
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text, otherwise "12ms" would pass as 12. A number
    // too large for long long is refused through the error code.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

bool matches(const Clip& c, const std::string& part) {
    // A part such as "@Door" asks for the class name Door; without the sign the instance name is
    // compared. Both must match exactly, including case.
    if (!part.empty() && part[0] == '@') return std::string_view(c.className()) == std::string_view(part).substr(1);
    return c.name() == part;
}

// The first clip, top-most first (children after their parent, later siblings on top), that
// `take` accepts; the root is not offered.
template <class Take>
Clip* topMost(Clip& c, const Clip& root, const Take& take) {
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Clip* found = topMost(**it, root, take)) return found;
    // A clip is tried only after all its descendants have refused, since they are drawn over it.
    // The root is told apart by address, so another clip that shares its name can still be found.
    return &c != &root && take(c) ? &c : nullptr;
}

// The rest of a line after the first `n` words.
std::string restAfter(const std::string& line, int n) {
    // Works on the raw line rather than on the split words so that spaces inside the remainder
    // survive: two words skipped from "expect a.text one  two" leave "one  two". The casts to
    // unsigned char are needed because isspace is undefined for negative char values.
    std::size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // With fewer than n words, i stops at the line's length, where substr returns an empty string
    // instead of throwing.
    std::string rest = line.substr(i);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    return rest;
}

// An empty value gives a bare "ok" without a trailing space, so reading an empty text answers just
// like a command that has no value.
std::string ok(const std::string& v = "") { return v.empty() ? "ok" : "ok " + v; }
std::string err(const std::string& m) { return "error " + m; }

}  // namespace

// The shot function may be empty; only the shot command uses it, and it then replies with an
// error.
Automation::Automation(Game& game, ShotFn shot) : game_(game), shot_(std::move(shot)) {}

// No value means that the line was blank or a comment and has no reply. Callers must tell this
// apart from an empty answer, since every executed command yields a text.
std::optional<std::string> Automation::run(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment starts at the first character; anything before the '#' makes it a command.
    if (!line.empty() && line[0] == '#') return std::nullopt;
    auto words = splitWords(line);
    if (words.empty()) return std::nullopt;
    try {
        // Escaping is done once, on the finished reply. expect has compared the raw value by then,
        // so a text containing a line break is not matched by writing a backslash and n.
        return escapeReply(exec(words, line));
    } catch (const std::exception& e) {
        // Whatever the command did before the throw stays done; nothing is rolled back.
        return escapeReply(err(std::string("internal: ") + e.what()));
    }
}

// Keeps a reply on one line whatever a clip's text holds. The backslash is doubled too, so an
// escape made here can be told from the same characters in the original text.
std::string escapeReply(const std::string& reply) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(reply.size());
    for (char c : reply) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The test uses the unsigned value so that bytes from 0x80 up, the parts of UTF-8
                // letters, pass unchanged. Byte 0x1b becomes \x1b: its high half is 1 and its low
                // half 11, the digit b.
                if (u < 0x20 || u == 0x7f) {
                    out += "\\x";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

Clip* Automation::resolve(const std::string& name, bool hidden) const {
    auto parts = splitDots(name);
    // Clips may have an empty name, so an empty part would match any of those; a lone "@" would
    // likewise match an empty class name.
    for (const auto& p : parts)
        if (p.empty() || p == "@") return nullptr;
    Clip& root = game_.stage().root();
    return topMost(root, root, [&](const Clip& c) {
        // With hidden false this drops clips that are not shown, with hidden true those that are.
        // A clip refused here does not end the search, so a shown namesake lower down is still
        // found.
        if (!matches(c, parts.back()) || c.shown() == hidden) return false;
        // Each earlier part must name an ancestor, in order.
        const Clip* a = c.parent();
        // For "a.b.c" the climb starts at c's parent, goes up to the nearest b, then from b's
        // parent up to an a. Levels in between may be left out of the name. Taking the nearest
        // match leaves the most ancestors for the remaining parts, so no second try is needed. The
        // root can serve as an ancestor here although it is never the result.
        for (int k = static_cast<int>(parts.size()) - 2; k >= 0; --k) {
            while (a && !matches(*a, parts[static_cast<std::size_t>(k)])) a = a->parent();
            if (!a) return false;
            a = a->parent();
        }
        return true;
    });
}

namespace {
// A finger only reaches the screen: a point off it (a clip slid away, a wrong coordinate) is refused.
bool onScreen(Point p) { return p.x >= 0 && p.x <= kStageWidth && p.y >= 0 && p.y <= kStageHeight; }
}  // namespace

std::optional<Point> Automation::centreOf(const std::string& name, std::string& error) const {
    Clip* c = resolve(name);
    if (!c) {
        error = "no shown clip " + name;
        return std::nullopt;
    }
    // The centre of the part on the screen: the part a finger can see.
    const Rect bounds = c->stageBounds();
    const Rect seen = bounds.intersected(kStageRect);
    // A clip reaching from x -60 to 40 shows only 0 to 40, so the point is at 20; its full centre,
    // -10, would be refused. Without any overlap the clip's own centre is used, and the test below
    // decides. Whether another clip covers the point is not checked here.
    const Point p = seen.empty() ? bounds.centre() : seen.centre();
    if (!onScreen(p)) {
        error = name + " is off the stage";
        return std::nullopt;
    }
    return p;
}

// The built-in names are tried first, so a clip's own field called "x" or "text" cannot be read
// through this. No value means that neither a property nor a field has that name.
std::optional<std::string> Automation::clipProperty(const Clip& c, const std::string& prop) const {
    if (prop == "frame") return std::to_string(c.currentFrame());
    if (prop == "label") return c.currentLabel();
    if (prop == "visible") return std::string(c.visible() ? "true" : "false");
    if (prop == "shown") return std::string(c.shown() ? "true" : "false");
    if (prop == "alpha") return formatNumber(c.alpha());
    if (prop == "x") return formatNumber(c.x());
    if (prop == "y") return formatNumber(c.y());
    if (prop == "scaleX") return formatNumber(c.scaleX());
    if (prop == "scaleY") return formatNumber(c.scaleY());
    if (prop == "text") return c.text();
    if (prop == "glow") return c.glow() ? c.glow()->name : std::string("none");
    if (prop == "class") return c.className();
    if (prop == "totalFrames") return std::to_string(c.totalFrames());
    if (auto v = c.field(prop)) return formatValue(*v);
    return std::nullopt;
}

// The order of the tests is the rule of precedence: fixed words, then the shell, level, hints and
// store prefixes, then clip paths. A shown clip called "level" is therefore not reachable as
// "level.x". The error text is set whenever no value is returned.
std::optional<std::string> Automation::value(const std::string& path, std::string& error) const {
    Mainclass& shell = game_.shell();
    const Services& sv = game_.services();
    if (path == "screen") return shell.screen();
    if (path == "scene") {
        Clip* level = shell.bgClip();
        // The null test must stay ahead of the calls on level. Having no scene is an ordinary
        // answer here, so a script can expect "none", whereas the "level." paths below report an
        // error without a running level.
        if (shell.screen() != "addlevel" || !level || !level->onStage() || level->totalFrames() < 1 ||
            !level->def())
            return std::string("none");
        std::string label = level->currentLabel();
        return label.empty() ? std::string("none") : label;
    }
    if (path == "music") return std::to_string(sv.sound->musicPlaying());
    if (path == "audio.effects") return std::to_string(sv.sound->effectsStarted());
    if (path == "audio.last") return sv.sound->lastEffect();
    if (path == "ads.interstitial") return std::to_string(sv.interstitial->requests());
    if (path == "ads.cached") return std::to_string(sv.cached->shows());
    if (path == "ads.banner") return std::string(sv.banner->bannerShown() ? "true" : "false");
    if (path == "rating.prompts") return std::to_string(sv.rating->prompts());
    if (path == "browser") return sv.browser->lastOpened();
    if (path == "app") return std::string(sv.lifecycle->exited() ? "exited" : "running");
    if (path == "time") return std::to_string(game_.stage().now());
    // Whether anything moves: a static screen must let the game loop sleep.
    if (path == "animating") return std::string(game_.stage().animating() ? "true" : "false");
    if (path.rfind("shell.", 0) == 0) {
        std::string f = path.substr(6);
        if (auto v = shell.field(f)) return formatValue(*v);
        error = "no shell field " + f;
        return std::nullopt;
    }
    if (path.rfind("level.", 0) == 0) {
        std::string f = path.substr(6);
        Clip* level = shell.bgClip();
        if (!level || !level->onStage()) {
            error = "no running level";
            return std::nullopt;
        }
        if (auto v = level->field(f)) return formatValue(*v);
        error = "no level field " + f;
        return std::nullopt;
    }
    // Not a key of the store's: whether progress waits to be written after a failed save.
    if (path == "store.pending") return std::string(sv.store->pending() ? "true" : "false");
    if (path.rfind("hints.", 0) == 0) {
        // The hint card of the level screen; elsewhere it is closed and points at nothing.
        const HintCard* card = shell.hintCard();
        const std::string f = path.substr(6);
        if (f == "visible") return std::string(card && card->shown() ? "true" : "false");
        if (f == "goal") return card ? card->goal() : std::string("none");
        if (f == "tier") return std::to_string(card ? card->tier() : 0);
        if (f == "text") return card && card->isOpen() ? card->text() : std::string();
        error = "no hints field " + f;
        return std::nullopt;
    }
    if (path.rfind("store.", 0) == 0) {
        // A missing key is the value "absent" and not an error, which lets a script check that
        // nothing was stored.
        auto v = sv.store->flushedNumber(path.substr(6));
        return v ? formatNumber(*v) : std::string("absent");
    }
    bool hidden = path.rfind("hidden:", 0) == 0;
    std::string p = hidden ? path.substr(7) : path;
    // The last dot separates the property, because the name may hold dots itself:
    // "hidden:menu.play.x" asks for x of the hidden clip "menu.play".
    auto dot = p.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == p.size()) {
        error = "unknown path " + path;
        return std::nullopt;
    }
    std::string name = p.substr(0, dot), prop = p.substr(dot + 1);
    Clip* c = resolve(name, hidden);
    if (!c) {
        error = std::string(hidden ? "no hidden clip " : "no shown clip ") + name;
        return std::nullopt;
    }
    if (auto v = clipProperty(*c, prop)) return v;
    error = "no property " + prop + " of " + name;
    return std::nullopt;
}

// The final branch takes any other word as a move, so callers must pass only tap, down, up or
// move. An ok says that the point was handed to the game, not that a clip reacted.
std::string Automation::pointerAt(const std::string& cmd, Point p) {
    if (!onScreen(p)) return err("off the stage at " + formatNumber(p.x) + " " + formatNumber(p.y));
    if (cmd == "tap") game_.tap(p);
    else if (cmd == "down") game_.down(p);
    else if (cmd == "up") game_.up(p);
    else game_.move(p);
    return ok();
}

// The word list must not be empty; run has already returned for such lines. Counts passed to need
// include the command itself.
std::string Automation::exec(const std::vector<std::string>& w, const std::string& line) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() == n; };

    if (cmd == "wait") {
        if (!need(2)) return err("usage: wait MS");
        auto ms = parseInt(w[1]);
        // The upper limit is thirty days, 2,592,000,000 ms. That does not fit a 32-bit int, hence
        // the LL on the first factor.
        if (!ms || *ms < 0 || *ms > 1000LL * 60 * 60 * 24 * 30) return err("bad duration " + w[1]);
        game_.wait(*ms);
        return ok();
    }
    if (cmd == "tap" || cmd == "down" || cmd == "up" || cmd == "move") {
        if (!need(2)) return err("usage: " + cmd + " NAME");
        std::string e;
        auto p = centreOf(w[1], e);
        if (!p) return err(e);
        return pointerAt(cmd, *p);
    }
    if (cmd == "tapat" || cmd == "downat" || cmd == "upat" || cmd == "moveat") {
        if (!need(3)) return err("usage: " + cmd + " X Y");
        auto x = parseNumber(w[1]), y = parseNumber(w[2]);
        if (!x || !y) return err("bad coordinates");
        // Dropping the last two letters turns "downat" into "down", the form pointerAt compares.
        return pointerAt(cmd.substr(0, cmd.size() - 2), {*x, *y});
    }
    if (cmd == "drag") {
        if (w.size() < 3) return err("usage: drag NAME1 NAME2 ...");
        // All points are worked out before the press, so an unknown name fails without leaving the
        // finger down. Clips that move during the drag are not followed.
        std::vector<Point> pts;
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string e;
            auto p = centreOf(w[i], e);
            if (!p) return err(e);
            pts.push_back(*p);
        }
        game_.down(pts[0]);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            Point a = pts[i - 1], b = pts[i];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            // Steps are at most 10 stage units long: a distance of 95 gives 10 moves of 9.5. The
            // minimum of 1 still sends a move when two points coincide.
            int steps = std::max(1, static_cast<int>(std::ceil(len / 10.0)));
            for (int s = 1; s <= steps; ++s) {
                double t = double(s) / steps;
                game_.move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            }
        }
        game_.up(pts.back());
        return ok();
    }
    if (cmd == "key") {
        if (!need(2) || w[1] != "back") return err("usage: key back");
        game_.backKey();
        return ok();
    }
    if (cmd == "focus") {
        if (!need(2) || (w[1] != "in" && w[1] != "out")) return err("usage: focus in|out");
        game_.focus(w[1] == "in");
        return ok();
    }
    if (cmd == "get") {
        if (!need(2)) return err("usage: get PATH");
        std::string e;
        auto v = value(w[1], e);
        return v ? ok(*v) : err(e);
    }
    if (cmd == "expect") {
        if (w.size() < 3) return err("usage: expect PATH VALUE");
        std::string want = restAfter(line, 2);
        std::string e;
        auto v = value(w[1], e);
        if (!v) return err(e);
        auto a = parseNumber(*v), b = parseNumber(want);
        // Within 0.01, with room for the binary fraction: -24.9 against -24.91 is a match.
        bool same = (a && b) ? std::abs(*a - *b) <= 0.01 + 1e-9 : *v == want;
        return same ? ok() : err("expected " + want + ", got " + *v);
    }
    if (cmd == "shot") {
        if (!need(2)) return err("usage: shot FILE");
        // The function returns an error text, and an empty one means success; writeTree follows
        // the same convention.
        std::string e = shot_ ? shot_(w[1]) : std::string("screenshots are not available");
        return e.empty() ? ok() : err(e);
    }
    if (cmd == "tree") {
        if (!need(2)) return err("usage: tree FILE");
        std::string e = writeTree(w[1]);
        return e.empty() ? ok() : err(e);
    }
    if (cmd == "ad") {
        if (!need(2) || w[1] != "hide") return err("usage: ad hide");
        game_.services().cached->hide();
        // Hiding the ad goes straight to the service and not through a Game call, so the stage is
        // settled here before the reply. The rate command does the same after an accepted answer.
        game_.stage().settle();
        return ok();
    }
    if (cmd == "rate") {
        if (!need(2) || (w[1] != "now" && w[1] != "later" && w[1] != "never")) return err("usage: rate now|later|never");
        if (!game_.services().rating->answer(w[1])) return err("no rating prompt open");
        game_.stage().settle();
        return ok();
    }
    return err("unknown command " + cmd);
}

std::string Automation::writeTree(const std::string& file) const {
    std::ostringstream out;
    // A std::function is used because the lambda has to call itself by name. Clips are written
    // parent first and siblings from bottom to top, the reverse of the order in which resolve
    // tries them.
    std::function<void(const Clip&, int)> dump = [&](const Clip& c, int depth) {
        Rect b = c.stageBounds();
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << (c.name().empty() ? "-" : c.name()) << " ["
            << (c.className().empty() ? "Clip" : c.className()) << "] frame " << c.currentFrame() << "/"
            << c.totalFrames();
        std::string label = c.currentLabel();
        if (!label.empty()) out << " \"" << label << "\"";
        // The mark reflects the clip's own visible flag, while resolve goes by shown().
        out << (c.visible() ? "" : " hidden") << " bounds " << formatNumber(b.x) << "," << formatNumber(b.y) << " "
            << formatNumber(b.w) << "x" << formatNumber(b.h) << "\n";
        for (const auto& ch : c.children()) dump(*ch, depth + 1);
    };
    dump(game_.stage().root(), 0);
    return writeOutputFile(file, out.str());
}

}  // namespace lk
