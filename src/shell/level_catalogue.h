// The game's five levels: for each number the class the shell builds when the level is chosen,
// or an empty room for a level that is not built yet. One catalogue, filled in one place
// (src/levels/levels.cpp); listing a number twice is an error, and so is a class the stage cannot
// build or a level class registered while its line still says "empty room".
#pragma once

#include <string>
#include <vector>

namespace lk {

class Stage;

class LevelCatalogue {
public:
    static constexpr int kLevels = 5;

    struct Entry {
        int number = 0;
        std::string className;  // "level2"; an empty room: "levelN" with no behaviour and no layout needed
        bool built = false;     // false: an empty room
    };

    // Level n is built from `className`. A number outside 1..5 or listed twice: std::logic_error.
    void add(int n, std::string className);
    // Level n is not built yet: the shell shows an empty clip of class "levelN" for it.
    void emptyRoom(int n);
    // Test fixtures: level n is built from `className` instead of what the game lists.
    void replace(int n, std::string className);

    // The entry of level n, or null when the catalogue does not list it.
    const Entry* find(int n) const;
    const std::vector<Entry>& entries() const { return entries_; }

    // What is wrong with the catalogue on this stage: a level number 1..5 not listed, a built
    // class with neither a behaviour nor a layout, an empty room whose class has a behaviour.
    std::vector<std::string> faults(const Stage& stage) const;

private:
    Entry* slot(int n);
    std::vector<Entry> entries_;
};

}  // namespace lk
