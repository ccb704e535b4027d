// The automation protocol: one command per line in, exactly one reply line out ("ok",
// "ok VALUE" or "error MESSAGE"). Drives a headless Game on its virtual clock.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace lk {

class Clip;
class Game;

// A reply as one line of plain text: a backslash becomes "\\", a line feed, carriage return or
// tab "\n", "\r", "\t", any other control character "\xHH".
std::string escapeReply(const std::string& reply);

class Automation {
public:
    using ShotFn = std::function<std::string(const std::string& file)>;  // "" or an error message

    Automation(Game& game, ShotFn shot);

    // Runs one line. Empty for blank lines and comments (lines whose first character is '#'):
    // they get no reply. A reply holds no control character (see escapeReply).
    std::optional<std::string> run(const std::string& line);

    // Resolves NAME (instance name, @Class, or a dotted chain) among shown clips; the top-most
    // match wins. With `hidden`, among the clips that exist but are not shown instead.
    Clip* resolve(const std::string& name, bool hidden = false) const;
    // The value of a PATH as `get` answers it, or an error message in `error`.
    std::optional<std::string> value(const std::string& path, std::string& error) const;

private:
    std::string exec(const std::vector<std::string>& words, const std::string& rest);
    std::string pointerAt(const std::string& cmd, Point p);
    std::optional<Point> centreOf(const std::string& name, std::string& error) const;
    std::optional<std::string> clipProperty(const Clip& c, const std::string& prop) const;
    std::string writeTree(const std::string& file) const;

    Game& game_;
    ShotFn shot_;
};

}  // namespace lk
