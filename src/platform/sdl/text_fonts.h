// The faces text is set in (DejaVu Sans as the game ships it, else a system sans) through
// SDL_ttf, and how a block of lines is laid out in its box: the same for where text lands
// (what a frame must redraw) and where it is drawn.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "runtime/clip_def.h"

typedef struct _TTF_Font TTF_Font;

namespace lk {

class TextFonts {
public:
    explicit TextFonts(const std::string& assetsRoot);
    ~TextFonts();
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    bool available() const { return regular_ != nullptr; }

    // One line of a block: [start, start + length) of its text, its width and where it lands.
    struct Line {
        std::size_t start = 0, length = 0;
        double x = 0, y = 0;  // top left, px
        int w = 0;            // px
    };
    // The lines of `s` set at `px` px, centred upright in `box` (px) and aligned as `style`
    // says; false when there is nothing to set.
    bool layout(const std::string& s, const TextStyle& style, int px, const SDL_FRect& box, std::vector<Line>& out);
    // The height of a line and the distance between lines, px.
    struct Metrics {
        int height = 0, lineSkip = 0;
    };
    Metrics metrics(int px, bool bold);
    // One line rendered, anti-aliased, in `c` (its alpha aside); null when it cannot be.
    SDL_Surface* render(const std::string& line, int px, bool bold, Color c);

private:
    TTF_Font* font(int px, bool bold);
    int width(const std::string& s, std::size_t start, std::size_t length, int px, bool bold, int fallback);

    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool fakeBold_ = false;  // no bold face found: the regular one emboldened
    int regularPx_ = 0, boldPx_ = 0;
    bool ttfReady_ = false;
    std::map<std::pair<int, bool>, Metrics> metrics_;
    std::unordered_map<std::string, int> widths_;  // line widths, px, by face, size and text
    std::string key_;  // scratch, so that a frame of known lines allocates nothing
};

}  // namespace lk
