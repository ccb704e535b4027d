// Plays a level's walkthrough keeping the level at every step: whenever the level is at rest its
// state is written as a game being closed writes it, a new game is started on the same store,
// the door entered, and the state taken up there must be the one kept. Where the new game shows
// exactly what the old one showed (a puzzle half solved in its scene is rebuilt afresh, and is
// not), the walkthrough goes on in the new game; so it ends in a game that was taken up again
// many times over.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_services.h"
#include "shell/level_resume.h"
#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk::test {

// The lines of a script under tests/.
inline std::vector<std::string> scriptLines(const std::string& file) {
    std::ifstream in(std::string(LATCHKEY_TEST_DIR) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The commands from the title to the door of `level` as a walkthrough takes them: its lines up
// to its press on the door, then the 10 ms the shell waits before it builds the level.
inline std::string routeToDoor(const std::vector<std::string>& lines, int level) {
    std::string route;
    const std::string door = "tap levl" + std::to_string(level);
    for (const auto& line : lines) {
        route += line + "\n";
        if (line == door) break;
    }
    return route + "wait 10\n";
}

// The whole stage as a player could tell it: every clip shown with its name, class, frame, place,
// opacity and highlight.
inline std::string stagePicture(const Clip& root) {
    std::ostringstream out;
    std::function<void(const Clip&, int)> dump = [&](const Clip& c, int depth) {
        if (!c.visible() || !c.stageBounds().overlaps(kStageRect)) {  // nothing of it is seen
            out << depth << ' ' << c.name() << " unseen\n";
            return;
        }
        out << depth << ' ' << c.name() << ' ' << c.className() << ' ' << c.currentFrame() << ' ' << c.visible() << ' '
            << c.x() << ',' << c.y() << ' ' << c.scaleX() << ',' << c.scaleY() << ' ' << c.alpha() << ' '
            << (c.glow() ? c.glow()->name : "-") << '\n';
        // And what it holds beyond its picture (a tile waiting for its partner shows nothing),
        // but for the shell's, whose timer handles differ from game to game.
        if (!dynamic_cast<const Mainclass*>(&c))
            for (const auto& f : c.fields().names()) out << "  " << f << '=' << formatValue(*c.fields().get(f)) << '\n';
        for (const auto& ch : c.children()) dump(*ch, depth + 1);
    };
    dump(root, 0);
    return out.str();
}

class ResumeCheck : public ScriptedGameTest {
protected:
    struct Tally {
        int kept = 0;      // steps at rest, kept and taken up in a new game
        int carried = 0;   // of them, the steps after which the walkthrough went on in the new game
        int steps = 0;     // commands played
    };

    GameOptions options(const std::string& storePath) override {
        GameOptions o = ScriptedGameTest::options(storePath);
        o.seed = 7;  // the walkthroughs are written for it
        return o;
    }

    std::string storePath() const { return dir() + "/doors.json"; }

    Tally playKeepingEveryStep(const std::string& script, int level) {
        Tally t;
        const std::vector<std::string> lines = scriptLines(script);
        const std::string route = routeToDoor(lines, level);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto reply = auto_->run(counted(lines[i]));
            if (!reply) continue;
            ++t.steps;
            EXPECT_EQ(reply->rfind("ok", 0), 0u) << script << " line " << i + 1 << ": " << lines[i] << " -> " << *reply;
            if (reply->rfind("ok", 0) != 0) return t;
            std::optional<LevelSnapshot> state = game_->shell().keeper().restingState();
            if (!state) continue;
            // Kept as the game keeps it when it is closed.
            game_->close();
            const std::string written = game_->shell().keeper().lastWritten();
            EXPECT_EQ(readFile(storePath() + ".level.json"), written) << "line " << i + 1;
            ++t.kept;

            auto game = std::make_unique<Game>(options(storePath()));
            auto automation = std::make_unique<Automation>(*game, [](const std::string&) { return std::string(); });
            for (const auto& cmd : split(route)) {
                if (auto r = automation->run(cmd)) {
                    EXPECT_EQ(r->rfind("ok", 0), 0u) << cmd << " -> " << *r;
                }
            }
            std::optional<LevelSnapshot> taken = game->shell().keeper().current();
            EXPECT_TRUE(taken) << "line " << i + 1 << ": the door did not take the level up";
            if (!taken) continue;
            EXPECT_EQ(writeSnapshot(*taken), writeSnapshot(*state)) << "line " << i + 1 << ": " << lines[i];
            // The same game as far as the player can tell: then the rest is played in it, with the
            // random source where the old game's was (a restarted game draws afresh; the
            // walkthrough's puzzles are written for these draws).
            if (game->shell().keeper().restingState() &&
                stagePicture(game->stage().root()) == stagePicture(game_->stage().root())) {
                game->platform()->random = game_->platform()->random;
                for (auto& [path, offset] : offsets_) offset += number(*auto_, path) - number(*automation, path);
                auto_ = std::move(automation);
                game_ = std::move(game);
                ++t.carried;
            }
        }
        return t;
    }

    // What the device services counted (adverts asked for, prompts shown) goes with the process:
    // a walkthrough's check of a count is held to the count since it began, over every game.
    std::map<std::string, long long> offsets_{{"ads.interstitial", 0}, {"ads.cached", 0}, {"rating.prompts", 0}};
    static long long number(Automation& a, const std::string& path) {
        const std::string r = a.run("get " + path).value_or("");
        return r.rfind("ok ", 0) == 0 ? std::stoll(r.substr(3)) : 0;
    }
    std::string counted(const std::string& line) const {
        for (const auto& [path, offset] : offsets_) {
            const std::string head = "expect " + path + " ";
            if (line.rfind(head, 0) == 0) return head + std::to_string(std::stoll(line.substr(head.size())) - offset);
        }
        return line;
    }

    static std::vector<std::string> split(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace lk::test
