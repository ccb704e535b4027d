// The checks every level's hint table takes. Against the level: each flag a row names exists,
// each step has three different texts that fit the card. Through one play of its walkthrough:
// every flag a player's action sets is a row's (its done flag or one it sets on its way), each
// row's step is done only once its needs hold, every row is done at last, and at every command
// the card would point at a step not yet done whose needs hold, never at nothing while steps
// remain.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/hint_card.h"
#include "shell/hints.h"
#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk::test {

// What a table says of itself and of the level's flags.
inline std::vector<std::string> hintTableFaults(const HintedLevel& level) {
    std::vector<std::string> out;
    const std::vector<std::string> names = level.flagNames();
    const std::set<std::string> flags(names.begin(), names.end());
    std::set<std::string> done;
    auto known = [&](const std::string& row, const std::string& f) {
        if (!flags.count(f)) out.push_back("row " + row + " names " + f + ", which the level does not have");
    };
    for (const HintStep& s : level.hints()) {
        known(s.done, s.done);
        for (const auto& f : s.needs) known(s.done, f);
        for (const auto& f : s.alsoSets) known(s.done, f);
        if (!done.insert(s.done).second) out.push_back("row " + s.done + " stands twice");
        const std::vector<std::string> texts{s.where, s.what, s.answer};
        for (const auto& t : texts) {
            if (t.empty()) out.push_back("row " + s.done + " has an empty tier");
            // The game's fonts hold printable ASCII for what the code writes.
            for (char c : t)
                if (c < 0x20 || c > 0x7e) {
                    out.push_back("row " + s.done + " writes a character the fonts may lack: " + t);
                    break;
                }
            const std::string wrapped = HintCard::wrap(t, HintCard::kLineLength);
            if (std::count(wrapped.begin(), wrapped.end(), '\n') + 1 > HintCard::kMaxLines)
                out.push_back("row " + s.done + " is too long for the card: " + t);
        }
        if (s.where == s.what || s.what == s.answer || s.where == s.answer)
            out.push_back("row " + s.done + " repeats a text between its tiers");
    }
    return out;
}

class HintCheck : public ScriptedGameTest {
protected:
    HintedLevel* hinted() const { return dynamic_cast<HintedLevel*>(game_->shell().bgClip()); }

    // Plays the walkthrough, checking the table against what each command does.
    void playChecking(const std::string& file) {
        const std::string path = std::string(LATCHKEY_TEST_DIR) + "/" + file;
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::string line;
        std::map<std::string, bool> before;
        const Clip* levelSeen = nullptr;
        std::set<std::string> doneSeen;
        // A copy: the level and its tables go as the walkthrough leaves it.
        std::optional<HintTable> table;
        for (int n = 1; std::getline(in, line); ++n) {
            auto reply = auto_->run(line);
            if (!reply) continue;
            ASSERT_EQ(reply->rfind("ok", 0), 0u) << file << " line " << n << ": " << line << " -> " << *reply;
            HintedLevel* level = hinted();
            const Clip* clip = game_->shell().bgClip();
            if (!level || !clip || !clip->onStage()) continue;
            if (clip != levelSeen) {  // a new level: every flag starts false
                levelSeen = clip;
                before.clear();
                table = level->hints();
            }
            const std::string where = file + " line " + std::to_string(n) + " (" + line + ")";
            std::map<std::string, bool> after;
            for (const auto& f : level->flagNames()) after[f] = levelFlagHolds(*clip, f);
            const bool action = line.rfind("wait", 0) != 0;
            for (const auto& [f, v] : after) {
                if (!v || before[f]) continue;
                const HintStep* row = rowOf(*table, f);
                if (action && !row && !alongside(*table, f))
                    faults.push_back(f + " is set by a player's action at " + where + " but no hint row names it");
                if (!row) continue;
                doneSeen.insert(f);
                for (const auto& need : row->needs)
                    if (!before[need] && need != f)
                        faults.push_back("row " + f + " is done at " + where + " before its need " + need + " holds");
            }
            before = after;
            const auto holds = [&](std::string_view f) { return after[std::string(f)]; };
            const HintStep* pick = nextHint(*table, holds);
            bool left = false;
            for (const HintStep& s : *table) left = left || !after[s.done];
            if (left && !pick) faults.push_back("no hint at " + where + " though steps are left");
            if (pick && (after[pick->done] || !std::all_of(pick->needs.begin(), pick->needs.end(), holds)))
                faults.push_back("the hint at " + where + " points at " + pick->done + ", done or not ready");
            picks.insert(pick ? pick->done : "none");
        }
        ASSERT_TRUE(table) << file << " never ran a level with hints";
        for (const HintStep& s : *table)
            if (!doneSeen.count(s.done)) faults.push_back("row " + s.done + " is never done in " + file);
    }

    std::vector<std::string> faults;
    std::set<std::string> picks;  // every step the card pointed at on the way

private:
    static const HintStep* rowOf(const HintTable& t, const std::string& f) {
        for (const HintStep& s : t)
            if (s.done == f) return &s;
        return nullptr;
    }
    static bool alongside(const HintTable& t, const std::string& f) {
        for (const HintStep& s : t)
            if (std::find(s.alsoSets.begin(), s.alsoSets.end(), f) != s.alsoSets.end()) return true;
        return false;
    }
};

}  // namespace lk::test
