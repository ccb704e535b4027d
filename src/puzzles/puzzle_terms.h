// What a puzzle asks of its level and gives it: the prerequisite tested on the winning press,
// and the payoff of the delayed step (flag, removal, outcome, in that order).
#pragma once

#include <string>
#include <vector>

namespace lk {

class LevelHost;

// Holds when every flag is set and, if `item` is given, item `item`'s picture shows `frame`.
struct Prerequisite {
    std::vector<std::string> flags;
    int item = 0;  // 0: no picture test
    int frame = 0;

    bool holds(const LevelHost* level) const;
};

// What lies behind a solved puzzle: a scene by label, or a frame of a level clip. The clip is a
// dotted chain ("panel4.objj": `objj` inside `panel4`), the first link found by the level.
struct Outcome {
    std::string scene;
    std::string clip;
    int frame = 0;

    void apply(LevelHost& level) const;
};

struct Payoff {
    std::string flag;  // openN, set first: it is also the guard the removal tests
    int removal = 0;   // freefunN called second; 0 for none
    Outcome outcome;

    void apply(LevelHost& level) const;
};

// The number in an instance name after its prefix: "s10" gives 10; 0 when there is none.
int numberAfter(const std::string& name, const std::string& prefix);

}  // namespace lk
