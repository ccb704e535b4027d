/*
 * Finds a regular and a bold face, splits text into placed lines, and renders a line at a time.
 * Measuring and rendering both get their face from font(), which changes the size of a shared
 * TTF_Font in place, so a face must be asked for again before each use. Metrics and line widths
 * are cached, and laying out known text then leaves the faces untouched. With no regular face,
 * layout() gives false and render() null.
 */
#include "platform/sdl/text_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace lk {

namespace {

bool exists(const std::string& file) {
    // SDL_RWFromFile also sees inside the Android package, where fopen cannot.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

// A file that exists but does not open as a font is passed over, and the search goes on to the
// next candidate.
TTF_Font* openFirst(const std::vector<std::string>& candidates) {
    for (const auto& file : candidates)
        if (exists(file))
            if (TTF_Font* f = TTF_OpenFont(file.c_str(), 24)) return f;
    return nullptr;
}

// The game's own cut-down face first (named apart from the full font it is cut from, so the two
// never clash on a system), then the full DejaVu face wherever a system keeps it.
std::vector<std::string> fontCandidates(const std::string& root, const char* own, const char* name) {
    std::vector<std::string> out;
    if (!root.empty()) out.push_back(root + "/fonts/" + own);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                            "/usr/share/fonts/dejavu-sans-fonts/", "/usr/local/share/fonts/", "/Library/Fonts/",
                            "C:/Windows/Fonts/"})
        out.push_back(std::string(dir) + name);
    return out;
}

}  // namespace

TextFonts::TextFonts(const std::string& root) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "latchkey: SDL_ttf failed to start (%s); text will not be drawn\n", TTF_GetError());
        return;
    }
    ttfReady_ = true;
    regular_ = openFirst(fontCandidates(root, "LatchkeySans.ttf", "DejaVuSans.ttf"));
    if (!regular_) {
        // Any plain sans face beats no text at all.
        regular_ = openFirst({"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                              "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
                              "/System/Library/Fonts/Supplemental/Arial.ttf", "C:/Windows/Fonts/arial.ttf"});
    }
    if (!regular_) {
        std::fprintf(stderr, "latchkey: no DejaVu Sans font found; text will not be drawn\n");
        return;
    }
    bold_ = openFirst(fontCandidates(root, "LatchkeySans-Bold.ttf", "DejaVuSans-Bold.ttf"));
    // Without a bold face the lock-out is not total: font() then serves bold text from the regular
    // face with a style set on it.
    fakeBold_ = bold_ == nullptr;
    // The size openFirst() opens faces at, so a first request for 24 px needs no resize.
    regularPx_ = boldPx_ = 24;
}

TextFonts::~TextFonts() {
    // Faces are closed while SDL_ttf is still running, and TTF_Quit is called only if TTF_Init
    // succeeded.
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextFonts::font(int px, bool bold) {
    const bool useBold = bold && bold_;
    TTF_Font* f = useBold ? bold_ : regular_;
    if (!f) return nullptr;
    int& current = useBold ? boldPx_ : regularPx_;
    if (current != px) {
        // On failure the recorded size stays as it was, so the next call tries the resize again.
        if (TTF_SetFontSize(f, px) != 0) return nullptr;
        current = px;
    }
    // Regular and bold text share one face here, so the style is settled on every call. It is
    // compared first because setting a style flushes SDL_ttf's glyph cache.
    if (fakeBold_) {
        const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        if (TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
    }
    return f;
}

TextFonts::Metrics TextFonts::metrics(int px, bool bold) {
    const auto key = std::make_pair(px, bold);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    Metrics m;
    if (TTF_Font* f = font(px, bold)) {
        m.height = TTF_FontHeight(f);
        m.lineSkip = TTF_FontLineSkip(f);
    }
    metrics_[key] = m;
    return m;
}

int TextFonts::width(const std::string& s, std::size_t start, std::size_t length, int px, bool bold, int fallback) {
    // Emptied whole once past 4096 entries, which bounds the memory that changing text can take.
    if (widths_.size() > 4096) widths_.clear();
    key_.assign(bold ? "B" : "R");
    key_.append(std::to_string(px));
    // Ends the size, so that "4x" at 2 px ("R2|4x") and "x" at 24 px ("R24|x") get different keys.
    key_.push_back('|');
    key_.append(s, start, length);
    if (auto it = widths_.find(key_); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    TTF_Font* f = font(px, bold);
    const std::string line = s.substr(start, length);
    if (!f || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) w = fallback;
    widths_.emplace(key_, w);
    return w;
}

bool TextFonts::layout(const std::string& s, const TextStyle& style, int px, const SDL_FRect& b, std::vector<Line>& out) {
    out.clear();
    if (s.empty() || !regular_ || px < 1) return false;
    const Metrics m = metrics(px, style.bold);
    if (m.height <= 0) return false;
    std::size_t count = 1;
    for (char ch : s) count += ch == '\n';
    // The block is one line height plus a skip for each further line. Two lines of height 20 and
    // skip 24 make 44, so in a box 100 high the first starts 28 below its top.
    double y = b.y + (b.h - (m.height + double(count - 1) * m.lineSkip)) / 2;
    // Runs once more when the text ends in a newline, matching the count above. Empty lines add no
    // Line but still move y down.
    for (std::size_t start = 0; start <= s.size();) {
        std::size_t end = std::min(s.find('\n', start), s.size());
        const std::size_t next = end + 1;
        if (end > start && s[end - 1] == '\r') --end;
        if (end > start) {
            Line ln;
            ln.start = start;
            ln.length = end - start;
            // A line that cannot be measured counts as wider than its box: 240 for a box of 200 at
            // 20 px.
            ln.w = width(s, start, end - start, px, style.bold, int(b.w) + 2 * px);
            ln.x = b.x;
            if (style.align == "center") ln.x = b.x + (b.w - ln.w) / 2;
            else if (style.align == "right") ln.x = b.x + b.w - ln.w;
            ln.y = y;
            out.push_back(ln);
        }
        start = next;
        y += m.lineSkip;
    }
    return true;
}

SDL_Surface* TextFonts::render(const std::string& line, int px, bool bold, Color c) {
    // Asked for again here, since layout() may have answered from its caches and left the face at
    // another size. The caller owns the surface returned.
    TTF_Font* f = font(px, bold);
    return f ? TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{c.r, c.g, c.b, 255}) : nullptr;
}

}  // namespace lk
