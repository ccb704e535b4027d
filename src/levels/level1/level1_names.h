// Level one's names, once: its items, the removal each request performs, its scenes with their
// groups, the hotspots of the two main views, and the flag families.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lk::level1 {

inline constexpr int kItems = 15;
inline constexpr int kProgressFlags = 37;  // ph1..ph37
inline constexpr int kRemovals = 13;       // mi1..mi13

// The items, named by what they are in the pictures.
enum Item : int {
    kCannonball = 1,
    kBone = 2,
    kMatches = 3,
    kMusicBox = 4,  // opens panel 1
    kTorch = 5,
    kGear = 6,
    kFuse = 7,
    kCrank = 8,
    kCardB = 9,  // opens panel 3, the clue of lock B
    kDrumstick = 10,
    kUmbrella = 11,  // opens panel 2
    kNoteF = 12,     // opens panel 4, the clue of lock F
    kNoteE = 13,     // opens panel 5, the clue of lock E
    kScissors = 14,
    kKey = 15,
};

// Items that are selected for use (hN is their selection flag); the others open a panel.
inline constexpr std::array<int, 10> kSelectable = {1, 2, 3, 5, 6, 7, 8, 10, 14, 15};
inline constexpr bool selectable(int item) {
    for (int n : kSelectable)
        if (n == item) return true;
    return false;
}

// Removal request miN takes out this item.
inline constexpr std::array<int, kRemovals + 1> kRemovalItem = {0, 2, 3, 1, 5, 7, 6, 8, 10, 12, 13, 9, 14, 15};

// The item panels in order panel1_mc..panel5_mc (close1..close5).
inline constexpr std::array<int, 5> kPanelItem = {kMusicBox, kUmbrella, kCardB, kNoteF, kNoteE};

struct SceneDef {
    std::string_view label;
    std::string_view group;  // the main view its back button leads to; empty for the main views and the exit
};

// The frames of the level clip after the intro (frame 1): frame k + 2 is entry k.
inline constexpr std::array<SceneDef, 24> kScenes = {{
    {"pg1", ""},    {"pg2", ""},    {"s1", "pg1"},  {"s2", "pg2"},  {"s3", "pg2"},  {"s4", "pg1"},
    {"s5", "pg2"},  {"s6", "pg2"},  {"s7", "pg1"},  {"s8", "pg2"},  {"s9", "pg2"},  {"s10", "pg2"},
    {"s11", "pg1"}, {"s12", "pg1"}, {"s13", "pg1"}, {"s14", "pg1"}, {"s15", "pg1"}, {"s16", "pg1"},
    {"s17", "pg1"}, {"s18", "pg1"}, {"s19", "pg2"}, {"s20", ""},    {"s21", "pg1"}, {"s22", "pg2"},
}};

inline constexpr std::string_view kIntro = "intro";
inline constexpr std::string_view kPg1 = "pg1";
inline constexpr std::string_view kPg2 = "pg2";
inline constexpr std::string_view kExit = "s20";
inline constexpr std::string_view kFireScene = "s4";  // its back button waits for the torch

// Hotspot hitN of "pg1" leads to entry N.
inline constexpr std::array<std::string_view, 10> kPg1Hotspots = {"", "s1", "s4", "s11", "s7", "s16",
                                                                  "s15", "s18", "s17", "s21"};
inline constexpr int kPg2Hotspots = 8;  // hit1..hit8 of "pg2"; their scenes depend on flags

inline std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// The number after `prefix` in an instance name ("object12" gives 12); 0 when there is none.
inline int numberAfterPrefix(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9' || n > 1000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace lk::level1
