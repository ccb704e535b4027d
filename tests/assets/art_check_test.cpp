// What a player's eye catches and a machine can see too: hotspots that draw outlines, pressable
// spots under the inventory bar, pictures that spill past (or are cut by) their frames, text that
// touches its box, and level-select pages that show a neighbour's doors. Each level is its own
// case, so a level still being redrawn can be marked known-failing without hiding the others.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"
#include "runtime/clip.h"
#include "runtime/stage.h"
#include "support/game_fonts.h"
#include "support/png_difference.h"

// nanosvg's parser is compiled into the platform library; only its declarations are needed.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <nanosvg.h>
#include <nanosvgrast.h>

namespace lk {
namespace {

namespace fs = std::filesystem;

// The inventory bar of every level, in stage units (the storage device's panel).
constexpr Rect kBar{258, 626, 824, 114};
// Room a text keeps from the sides of its box, in stage units.
constexpr double kTextMargin = 6;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path layoutsDir() { return fs::path(assetsDir()) / "layouts"; }

// The classes of one layout file only.
ClipLibrary libraryOf(const std::string& file) {
    return loadLayoutsFromString(readFile(layoutsDir() / file), file);
}

// Every definition of a library, inline ones included, with where it stands ("level1/cy.cycle").
void eachDef(const ClipLibrary& lib, const std::function<void(const std::string&, const ClipDef&)>& fn) {
    std::function<void(const std::string&, const ClipDef&)> walk = [&](const std::string& where, const ClipDef& d) {
        fn(where, d);
        for (const ChildDef& c : d.children)
            if (c.inlineDef) walk(where + "." + c.name, *c.inlineDef);
    };
    for (const auto& [name, def] : lib.all()) walk(name, *def);
}

bool visible(const std::optional<Color>& c) { return c && c->a > 0; }

bool isShape(const ArtDef& a) {
    return a.kind == ArtKind::Rect || a.kind == ArtKind::Ellipse || a.kind == ArtKind::Polygon;
}

// A shape drawn only as its outline.
bool outlineOnly(const ArtDef& a) { return isShape(a) && !visible(a.fill) && visible(a.stroke) && a.strokeWidth > 0; }

// What in a definition reads as a drawn hotspot frame: a see-through outline laid over the scene,
// or a pressable definition whose only visible art is outlines.
std::vector<std::string> outlineFaults(const ClipLibrary& lib) {
    std::vector<std::string> out;
    eachDef(lib, [&](const std::string& where, const ClipDef& d) {
        bool onlyOutlines = !d.art.empty() && d.children.empty() && d.mouseEnabled;
        int outlines = 0;
        for (const ArtDef& a : d.art) {
            if (outlineOnly(a)) {
                outlines += a.hit;
                if (a.stroke->a < 255) out.push_back(where + ": a see-through outline");
            } else if (a.kind == ArtKind::Image || a.kind == ArtKind::Text || a.kind == ArtKind::Line ||
                       (isShape(a) && visible(a.fill))) {
                onlyOutlines = false;
            }
        }
        if (onlyOutlines && outlines > 0) out.push_back(where + ": a pressable spot drawn as an outline");
    });
    return out;
}

// ---- pictures ----

// Where an SVG draws past its own frame (its viewBox), for every picture a layout file names.
// A picture meant to run past its frame (a backdrop whose edges are cut by the stage) says so on
// its root element with data-bleed="full".
std::vector<std::string> pictureFaults(const ClipLibrary& lib) {
    std::set<std::string> images;
    eachDef(lib, [&](const std::string&, const ClipDef& d) {
        for (const ArtDef& a : d.art)
            if (a.kind == ArtKind::Image && a.image.size() > 4 && a.image.substr(a.image.size() - 4) == ".svg")
                images.insert(a.image);
    });
    std::vector<std::string> out;
    for (const std::string& image : images) {
        std::string text = readFile(fs::path(assetsDir()) / image);
        const std::size_t root = text.find("<svg");
        const std::size_t rootEnd = text.find('>', root);
        if (root == std::string::npos || rootEnd == std::string::npos) {
            out.push_back(image + ": no svg element");
            continue;
        }
        if (text.substr(root, rootEnd - root).find("data-bleed=\"full\"") != std::string::npos) continue;
        NSVGimage* svg = nsvgParse(text.data(), "px", 96);
        if (!svg) {
            out.push_back(image + ": unreadable");
            continue;
        }
        // Where its shapes reach, strokes included (an over-estimate: a butt cap grows only sideways).
        float x0 = 0, y0 = 0, x1 = svg->width, y1 = svg->height;
        for (NSVGshape* s = svg->shapes; s; s = s->next) {
            if (!(s->flags & NSVG_FLAGS_VISIBLE) || s->opacity <= 0) continue;
            const bool filled = s->fill.type != NSVG_PAINT_NONE;
            const bool stroked = s->stroke.type != NSVG_PAINT_NONE && s->strokeWidth > 0;
            if (!filled && !stroked) continue;
            const float grow = stroked ? s->strokeWidth / 2 : 0;
            x0 = std::min(x0, s->bounds[0] - grow);
            y0 = std::min(y0, s->bounds[1] - grow);
            x1 = std::max(x1, s->bounds[2] + grow);
            y1 = std::max(y1, s->bounds[3] + grow);
        }
        // Drawn at its size on a canvas that holds all of that, the pixels outside the frame are
        // what the frame cuts off. A pixel counts when it is at least half covered: the soft edge
        // of a shape that ends on the frame does not.
        const int left = int(std::ceil(-x0)), top = int(std::ceil(-y0));
        const int w = left + int(std::ceil(x1)) + 1, h = top + int(std::ceil(y1)) + 1;
        std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4, 0);
        NSVGrasterizer* r = nsvgCreateRasterizer();
        nsvgRasterize(r, svg, float(left), float(top), 1, pixels.data(), w, h, w * 4);
        nsvgDeleteRasterizer(r);
        long outside = 0;
        int ox0 = w, oy0 = h, ox1 = -1, oy1 = -1;
        const int fw = int(std::lround(svg->width)), fh = int(std::lround(svg->height));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int fx = x - left, fy = y - top;
                if (fx >= 0 && fy >= 0 && fx < fw && fy < fh) continue;
                if (pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] < 128) continue;
                ++outside;
                ox0 = std::min(ox0, fx), oy0 = std::min(oy0, fy), ox1 = std::max(ox1, fx), oy1 = std::max(oy1, fy);
            }
        if (outside > 0) {
            std::ostringstream m;
            m << image << ": " << outside << " pixels drawn outside its " << fw << " x " << fh << " frame, over [" << ox0
              << ", " << oy0 << " .. " << ox1 << ", " << oy1 << "]";
            out.push_back(m.str());
        }
        nsvgDelete(svg);
    }
    return out;
}

// ---- text ----

class Fonts {
public:
    Fonts() {
        if (TTF_WasInit() == 0) TTF_Init();
    }
    ~Fonts() {
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Width and height the text takes at its size, line by line as the renderer lays it out.
    bool measure(const std::string& text, const TextStyle& style, double& w, double& h) {
        TTF_Font* f = font(int(std::lround(style.size)), style.bold);
        if (!f) return false;
        w = 0;
        int lines = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            int lw = 0, lh = 0;
            if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &lw, &lh) != 0) return false;
            w = std::max(w, double(lw));
            ++lines;
            start = end + 1;
        }
        h = TTF_FontHeight(f) + double(lines - 1) * TTF_FontLineSkip(f);
        return true;
    }

private:
    TTF_Font* font(int px, bool bold) {
        auto key = std::make_pair(px, bold);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        const fs::path file = test::gameFontPath(bold);
        TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
        fonts_[key] = f;
        return f;
    }
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// "" when the text fits its box with room at the sides, else what is wrong.
std::string textFault(Fonts& fonts, const std::string& text, const TextStyle& style, const Rect& box) {
    if (text.empty()) return "";
    double w = 0, h = 0;
    if (!fonts.measure(text, style, w, h)) return "cannot be measured";
    if (w + 2 * kTextMargin > box.w + 0.01 || h > box.h + 0.01) {
        std::ostringstream m;
        m << "\"" << text << "\" takes " << w << " x " << h << " in a box of " << box.w << " x " << box.h;
        return m.str();
    }
    return "";
}

std::vector<std::string> layoutTextFaults(const ClipLibrary& lib, const ClipLibrary& every) {
    Fonts fonts;
    std::vector<std::string> out;
    auto check = [&](const std::string& where, const std::string& text, const TextStyle& style, const Rect& box) {
        const std::string f = textFault(fonts, text, style, box);
        if (!f.empty()) out.push_back(where + ": " + f);
    };
    eachDef(lib, [&](const std::string& where, const ClipDef& d) {
        for (const ArtDef& a : d.art)
            if (a.kind == ArtKind::Text) check(where, a.text, a.style, a.box);
        if (d.textField) check(where, d.textField->text, d.textField->style, d.textField->box);
        // A child's text goes into its class's text field.
        for (const ChildDef& c : d.children) {
            if (!c.text || c.className.empty()) continue;
            std::shared_ptr<const ClipDef> cls = every.find(c.className);
            if (cls && cls->textField) check(where + "." + c.name, *c.text, cls->textField->style, cls->textField->box);
        }
    });
    return out;
}

// ---- walkthroughs ----

bool takesPresses(const Clip& c) {
    if (!c.shown() || !c.mouseEnabled()) return false;
    for (const Clip* p = c.parent(); p; p = p->parent())
        if (!p->mouseChildren()) return false;
    return c.hasHandler(PointerType::Press) || c.hasHandler(PointerType::Click) ||
           c.hasHandler(PointerType::Release);
}

bool inInventory(const Clip& c) {
    for (const Clip* p = &c; p; p = p->parent())
        if (p->name() == "storagedevice" || p->name() == "inventory" || p->name() == "prev_inv" ||
            p->name() == "next_inv" || p->name() == "phit" || p->name() == "nhit")
            return true;
    return false;
}

double overlapArea(const Rect& a, const Rect& b) {
    const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

void eachClip(const Clip& c, const std::function<void(const Clip&)>& fn) {
    fn(c);
    for (const auto& child : c.children()) eachClip(*child, fn);
}

std::string describe(const Clip& c) {
    std::string path = c.name().empty() ? "@" + c.className() : c.name();
    for (const Clip* p = c.parent(); p && p->parent(); p = p->parent()) path = (p->name().empty() ? "@" + p->className() : p->name()) + "." + path;
    return path;
}

// What of the screen now shown breaks the rules a walkthrough is held to, added to `underBar`
// and `texts` under the scene's name.
void lookAtScreen(Game& game, Automation& automation, Fonts& fonts, std::set<std::string>& underBar,
                  std::set<std::string>& texts) {
    std::string error;
    const std::string scene = automation.value("scene", error).value_or("?");
    // The bar stands on every scene of a level; the shell's screens have none.
    const bool bar = automation.resolve("storagedevice") || automation.resolve("inventory");
    eachClip(game.stage().root(), [&](const Clip& c) {
        if (!c.shown()) return;
        if (bar && takesPresses(c) && !inInventory(c)) {
            const Rect b = c.stageBounds();
            const double area = b.w * b.h;
            if (area > 0 && overlapArea(b, kBar) > area / 2) underBar.insert(scene + ": " + describe(c));
        }
        if (c.hasText() && c.textField()) {
            const TextField& tf = *c.textField();
            const std::string f = textFault(fonts, tf.text, tf.style, tf.box);
            if (!f.empty()) texts.insert(scene + ": " + describe(c) + ": " + f);
        }
    });
}

struct WalkFaults {
    std::set<std::string> underBar;
    std::set<std::string> texts;
    std::set<std::string> scenes;  // the scenes it passed through
};

// A headless game on a fresh store in a folder of its own (or on a copy of `progress`), seed 7 as
// the walkthroughs are played; the folder goes with it.
struct ScratchGame {
    explicit ScratchGame(const std::string& tag, const fs::path& progress = {})
        : dir(fs::temp_directory_path() / ("lk_art_" + tag + "_" + std::to_string(getpid()))) {
        fs::create_directories(dir);
        if (!progress.empty() && fs::exists(progress)) fs::copy_file(progress, dir / "store.json");
        GameOptions o;
        o.storePath = (dir / "store.json").string();
        o.seed = 7;
        game = std::make_unique<Game>(o);
        automation = std::make_unique<Automation>(*game, [](const std::string&) { return std::string(); });
    }
    ~ScratchGame() {
        automation.reset();
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

    fs::path dir;
    std::unique_ptr<Game> game;
    std::unique_ptr<Automation> automation;
};

// Plays a level's walkthrough and looks at every screen it passes through.
WalkFaults walk(int level) {
    WalkFaults faults;
    const std::string name = "level" + std::to_string(level) + "_walkthrough";
    const fs::path scripts = fs::path(LATCHKEY_TEST_DIR) / "scripts";
    {
        ScratchGame scratch(name, scripts / (name + ".store.json"));
        Game& game = *scratch.game;
        Automation& automation = *scratch.automation;
        Fonts fonts;
        std::ifstream in(scripts / (name + ".lk"));
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            auto reply = automation.run(line);
            if (!reply) continue;
            if (reply->rfind("ok", 0) != 0) {
                ADD_FAILURE() << name << " line " << n << ": " << *reply;
                break;
            }
            std::string error;
            faults.scenes.insert(automation.value("scene", error).value_or("?"));
            lookAtScreen(game, automation, fonts, faults.underBar, faults.texts);
        }
    }
    EXPECT_GT(faults.scenes.size(), 3u) << name << " shows the level's scenes";
    return faults;
}

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}
std::string join(const std::set<std::string>& v) { return join(std::vector<std::string>(v.begin(), v.end())); }

// Cases a level being redrawn still fails: its redrawing turns each on by taking it out. With
// LATCHKEY_ART_ALL set they run all the same, to list what is left.
const std::map<std::pair<int, std::string>, std::string>& knownFailing() {
    static const std::map<std::pair<int, std::string>, std::string> none;
    if (std::getenv("LATCHKEY_ART_ALL")) return none;
    // Every case holds now; a case that has to fail for a while goes here with its reason.
    static const std::map<std::pair<int, std::string>, std::string> cases = {};
    return cases;
}

// A skip returns from the test body itself, so it is a macro.
#define SKIP_IF_KNOWN(level, check)                                                                  \
    do {                                                                                             \
        auto known = knownFailing().find({(level), (check)});                                        \
        if (known != knownFailing().end())                                                           \
            GTEST_SKIP() << "known failing on level " << (level) << ": " << known->second;           \
    } while (false)

class LevelArt : public ::testing::TestWithParam<int> {
protected:
    std::string file() const { return "level" + std::to_string(GetParam()) + ".json"; }
};

TEST_P(LevelArt, NoHotspotDrawsAnOutline) {
    SKIP_IF_KNOWN(GetParam(), "outline");
    const auto faults = outlineFaults(libraryOf(file()));
    EXPECT_TRUE(faults.empty()) << file() << join(faults);
}

TEST_P(LevelArt, PicturesStayInsideTheirFrames) {
    SKIP_IF_KNOWN(GetParam(), "picture");
    const auto faults = pictureFaults(libraryOf(file()));
    EXPECT_TRUE(faults.empty()) << file() << join(faults);
}

TEST_P(LevelArt, TextsFitTheirBoxes) {
    SKIP_IF_KNOWN(GetParam(), "text");
    const ClipLibrary every = [] {
        ClipLibrary l = loadLayouts(layoutsDir().string());
        return l;
    }();
    const auto faults = layoutTextFaults(libraryOf(file()), every);
    EXPECT_TRUE(faults.empty()) << file() << join(faults);
}

TEST_P(LevelArt, WalkthroughShowsNothingPressableUnderTheBarAndNoTextTouchingItsBox) {
    const bool barKnown = knownFailing().count({GetParam(), "bar"}) != 0;
    const bool textKnown = knownFailing().count({GetParam(), "walk text"}) != 0;
    if (barKnown && textKnown) SKIP_IF_KNOWN(GetParam(), "bar");
    const WalkFaults faults = walk(GetParam());
    if (!barKnown) {
        EXPECT_TRUE(faults.underBar.empty()) << "level " << GetParam() << " under the bar:" << join(faults.underBar);
    }
    if (!textKnown) {
        EXPECT_TRUE(faults.texts.empty()) << "level " << GetParam() << " text:" << join(faults.texts);
    }
    if (barKnown) SKIP_IF_KNOWN(GetParam(), "bar");
    if (textKnown) SKIP_IF_KNOWN(GetParam(), "walk text");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelArt, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

// The shell's own layouts and those every level shares.
TEST(ShellArt, HasNoOutlinesSpillsOrCrampedText) {
    const ClipLibrary every = loadLayouts(layoutsDir().string());
    for (const char* file : {"shell.json", "room.json", "puzzles.json"}) {
        const ClipLibrary lib = libraryOf(file);
        const auto outlines = outlineFaults(lib);
        EXPECT_TRUE(outlines.empty()) << file << join(outlines);
        const auto pictures = pictureFaults(lib);
        EXPECT_TRUE(pictures.empty()) << file << join(pictures);
        const auto texts = layoutTextFaults(lib, every);
        EXPECT_TRUE(texts.empty()) << file << join(texts);
    }
}

// A gradient the rasteriser squeezes to a sliver: how many times over its stops repeat across
// the shape it paints (its parameter's range over the shape's corners). A gradient in the
// shape's own units whose coordinates are plain fractions ("0.3") is read as 0.3 pixels, so the
// whole shape takes one end colour; in percent ("30%") it spans the shape as drawn.
std::vector<std::string> squeezedGradients(const std::string& name, std::string text) {
    std::vector<std::string> out;
    NSVGimage* svg = nsvgParse(text.data(), "px", 96);
    if (!svg) return {name + ": unreadable"};
    int n = 0;
    for (NSVGshape* s = svg->shapes; s; s = s->next, ++n)
        for (const NSVGpaint* paint : {&s->fill, &s->stroke}) {
            if (paint->type != NSVG_PAINT_LINEAR_GRADIENT && paint->type != NSVG_PAINT_RADIAL_GRADIENT) continue;
            const float* t = paint->gradient->xform;  // user space to the gradient's own
            float lo = 1e30f, hi = -1e30f;
            for (float x : {s->bounds[0], s->bounds[2]})
                for (float y : {s->bounds[1], s->bounds[3]}) {
                    const float gx = x * t[0] + y * t[2] + t[4], gy = x * t[1] + y * t[3] + t[5];
                    const float v = paint->type == NSVG_PAINT_LINEAR_GRADIENT ? gy : std::sqrt(gx * gx + gy * gy);
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
            if (hi - lo > 8) {
                std::ostringstream m;
                m << name << ": shape " << n << " (id '" << s->id << "') repeats its gradient " << int(hi - lo)
                  << " times across itself: give its coordinates in percent";
                out.push_back(m.str());
            }
        }
    nsvgDelete(svg);
    return out;
}

TEST(PictureArt, EveryGradientSpansTheShapeItPaints) {
    std::vector<std::string> faults;
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(assetsDir()) / "art"))
        if (e.is_regular_file() && e.path().extension() == ".svg") {
            ++pictures;
            for (std::string& f : squeezedGradients(fs::relative(e.path(), assetsDir()).string(), readFile(e.path())))
                faults.push_back(std::move(f));
        }
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(faults.empty()) << join(faults);

    // The check itself: the same gradient as fractions and in percent.
    const char* kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <defs><linearGradient id="g" x1="0" y1="0" x2="%s" y2="%s">
        <stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs>
        <rect width="200" height="100" fill="url(#g)"/></svg>)svg";
    char fractions[600], percent[600];
    std::snprintf(fractions, sizeof fractions, kSvg, "0.3", "1");
    std::snprintf(percent, sizeof percent, kSvg, "30%", "100%");
    EXPECT_EQ(squeezedGradients("fractions", fractions).size(), 1u);
    EXPECT_TRUE(squeezedGradients("percent", percent).empty()) << join(squeezedGradients("percent", percent));
}

// The checks themselves: each fault they are there for is caught, and a clean look passes.
TEST(ShellArt, ChecksCatchWhatTheyLookFor) {
    const ClipLibrary outlined = loadLayoutsFromString(
        R"({"classes": {"a": {"children": [
             {"name": "spot", "def": {"art": [{"rect": [0, 0, 100, 100], "stroke": "#ffffff", "strokeWidth": 3}]}},
             {"name": "faint", "def": {"art": [{"rect": [0, 0, 100, 100], "fill": "#345"},
                                               {"rect": [0, 0, 100, 100], "stroke": "#f6e7c955", "strokeWidth": 3}]}},
             {"name": "clean", "def": {"art": [{"rect": [0, 0, 100, 100]}, {"ellipse": [0, 0, 100, 100], "fill": "#fff3c84d"}]}},
             {"name": "button", "def": {"art": [{"ellipse": [0, 0, 100, 100], "fill": "#e8b04a", "stroke": "#9c6b1d", "strokeWidth": 4}]}}
           ]}}})",
        "fixture");
    const auto o = outlineFaults(outlined);
    ASSERT_EQ(o.size(), 2u) << join(o);
    EXPECT_NE(o[0].find("a.spot"), std::string::npos);
    EXPECT_NE(o[1].find("a.faint"), std::string::npos);

    Fonts fonts;
    TextStyle bold36{.size = 36, .bold = true};
    EXPECT_NE(textFault(fonts, "Rate this game, please", bold36, Rect{0, 0, 300, 90}), "");
    EXPECT_NE(textFault(fonts, "Tall", bold36, Rect{0, 0, 300, 30}), "");
    EXPECT_EQ(textFault(fonts, "Play", bold36, Rect{0, 0, 260, 96}), "");
}

// A spot moved under the bar and a text too long for its box are caught on a level's screen.
TEST(ShellArt, TheScreenCheckCatchesASpotUnderTheBarAndCrampedText) {
    {
        ScratchGame scratch("screen");
        Game& game = *scratch.game;
        Automation& automation = *scratch.automation;
        for (const char* line : {"wait 4500", "tap play_btn", "wait 1100", "tap nextlevel", "wait 1000", "tap levl2", "wait 20"})
            ASSERT_EQ(automation.run(line).value_or(""), "ok") << line;
        Fonts fonts;
        std::set<std::string> underBar, texts;
        lookAtScreen(game, automation, fonts, underBar, texts);
        EXPECT_TRUE(underBar.empty()) << join(underBar);
        EXPECT_TRUE(texts.empty()) << join(texts);

        Clip* spot = automation.resolve("hit1");
        ASSERT_NE(spot, nullptr);
        const Rect b = spot->stageBounds();
        spot->setPos(spot->x() + 600 - b.x, spot->y() + 640 - b.y);  // its top left corner at (600, 640)
        Clip* label = automation.resolve("options");
        ASSERT_NE(label, nullptr);
        label->setTextField(TextField{Rect{0, 0, 60, 40}, TextStyle{.size = 32}, "Options and more"});
        lookAtScreen(game, automation, fonts, underBar, texts);
        EXPECT_EQ(underBar, (std::set<std::string>{"bg1: @Mainclass.cont_mc.@level2.hit1"}));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts.begin()->find("Options and more"), std::string::npos) << *texts.begin();
    }
}

// ---- level select ----

TEST(ShellArt, EachLevelSelectPageShowsOnlyItsOwnDoors) {
    ScratchGame scratch("pages");
    Game& game = *scratch.game;
    Automation& automation = *scratch.automation;
    const fs::path& dir = scratch.dir;
    auto run = [&](const std::string& line) {
        auto reply = automation.run(line);
        ASSERT_TRUE(reply && reply->rfind("ok", 0) == 0) << line << ": " << reply.value_or("");
    };
    run("wait 4500");
    run("tap play_btn");
    run("wait 1100");
    run("tap nextlevel");  // the first page
    run("wait 1100");
    std::set<int> seen;
    for (int page = 1; page <= 3; ++page) {
        std::vector<Clip*> others;
        for (int n = 1; n <= 5; ++n) {
            Clip* door = automation.resolve("coml.comlevel.levl" + std::to_string(n));
            if (!door) door = automation.resolve("coml.comlevel.levl" + std::to_string(n), true);
            ASSERT_NE(door, nullptr) << "door " << n;
            const Point c = door->localToGlobal({0, 0});
            if (c.x > 0 && c.x < 1280 && door->shown())
                seen.insert(n);
            else if (door->visible())
                others.push_back(door);
        }
        const std::string a = (dir / ("page" + std::to_string(page) + ".png")).string();
        const std::string b = (dir / ("page" + std::to_string(page) + "_alone.png")).string();
        StageShot with(assetsDir());
        ASSERT_EQ(with.save(game.stage(), a), "");
        for (Clip* d : others) d->hide();
        StageShot without(assetsDir());
        ASSERT_EQ(without.save(game.stage(), b), "");
        for (Clip* d : others) d->show();
        long pixels = 0;
        EXPECT_EQ(pngDifference(a, b, pixels), "");
        EXPECT_EQ(pixels, 0) << "page " << page << " shows pixels of another page's doors";
        if (page < 3) {
            run("tap prevlevel");
            run("wait 1100");
        }
    }
    EXPECT_EQ(seen.size(), 5u) << "every door is on a page";
}

}  // namespace
}  // namespace lk
