// Layout files: what each form of the data becomes, and that every slip is refused with a message
// that names the file, the class and the fault.
#include "assets/layout_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lk {
namespace {

namespace fs = std::filesystem;

// Taken from the type's own default, so the tests follow if that upper limit changes.
constexpr int kAllFrames = FrameSpan{}.last;

// An ASSERT in a helper leaves the helper only: a missing colour skips the reads below, which need
// a value, while the calling check goes on.
void expectColor(const std::optional<Color>& c, int r, int g, int b, int a) {
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->r, r);
    EXPECT_EQ(c->g, g);
    EXPECT_EQ(c->b, b);
    EXPECT_EQ(c->a, a);
}

// Compares exactly, without a tolerance. The boxes in the cases hold whole numbers and 2.5, which
// binary floating point stores without rounding.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

// Looks a class up and returns a reference, so that a check can read its fields directly. A
// missing class records a failure and yields an empty static definition, which outlives the call
// and spares the caller a null pointer. Otherwise the reference is good only as long as the
// library keeps the definition.
const ClipDef& only(const ClipLibrary& lib, const std::string& name) {
    static const ClipDef none;
    auto def = lib.find(name);
    EXPECT_NE(def, nullptr) << name;
    return def ? *def : none;
}

// One accepted snippet: a label for failures, the full text of a layout file, and a check of the
// library built from it. Keeping data and check together means a new form of layout needs one new
// entry and no new test.
struct GoodCase {
    const char* what;
    const char* json;
    std::function<void(const ClipLibrary&)> check;
};

// Each entry is loaded into a library of its own, so the many classes called A do not meet.
// Together they pin down which defaults apply when a key is left out and which values come through
// as written.
const GoodCase kGood[] = {
    {"an empty class takes every default", R"({"classes": {"A": {}}})",
     [](const ClipLibrary& lib) {
         const ClipDef& a = only(lib, "A");
         EXPECT_EQ(a.className, "A");
         EXPECT_EQ(a.frames, 1);
         EXPECT_TRUE(a.labels.empty());
         EXPECT_TRUE(a.art.empty());
         EXPECT_TRUE(a.children.empty());
         EXPECT_FALSE(a.textField);
         // Flags left out are not simply false: both mouse flags start true, while playing starts
         // false.
         EXPECT_TRUE(a.mouseEnabled);
         EXPECT_TRUE(a.mouseChildren);
         EXPECT_FALSE(a.playing);
     }},
    {"no classes at all", R"({"classes": {}})",
     [](const ClipLibrary& lib) { EXPECT_TRUE(lib.all().empty()); }},
    {"frames, labels and flags", R"({"classes": {"level2": {"frames": 3, "labels": {"bg1": 1, "zoom2": 3},
        "mouseEnabled": false, "mouseChildren": false, "playing": true}, "B": {"frames": 2.0}}})",
     [](const ClipLibrary& lib) {
         const ClipDef& a = only(lib, "level2");
         EXPECT_EQ(a.frames, 3);
         // Comparing the whole map also rules out labels that the file does not hold.
         EXPECT_EQ(a.labels, (std::map<std::string, int>{{"bg1", 1}, {"zoom2", 3}}));
         EXPECT_FALSE(a.mouseEnabled);
         EXPECT_FALSE(a.mouseChildren);
         EXPECT_TRUE(a.playing);
         // 2.0 counts as the whole number 2; 2.5 is refused, as the bad snippets show.
         EXPECT_EQ(only(lib, "B").frames, 2);
     }},
    {"a rect with every key", R"({"classes": {"A": {"frames": 3, "art": [
        {"rect": [1, 2.5, 30, 40], "radius": 5, "fill": "#f00", "stroke": "#00ff0080", "strokeWidth": 2,
         "frames": [2, 3], "hit": false}]}}})",
     [](const ClipLibrary& lib) {
         // at() throws when the element is missing, and the catch in GoodSnippets turns that into
         // a failure of this case alone.
         const ArtDef& r = only(lib, "A").art.at(0);
         EXPECT_EQ(r.kind, ArtKind::Rect);
         expectRect(r.box, 1, 2.5, 30, 40);
         EXPECT_EQ(r.radius, 5);
         // In the short form each digit is doubled, so #f00 means ff0000, and without an alpha
         // pair the colour is opaque. In #00ff0080 the last pair is the alpha: hexadecimal 80 is
         // 128.
         expectColor(r.fill, 255, 0, 0, 255);
         expectColor(r.stroke, 0, 255, 0, 128);
         EXPECT_EQ(r.strokeWidth, 2);
         EXPECT_EQ(r.frames.first, 2);
         EXPECT_EQ(r.frames.last, 3);
         EXPECT_FALSE(r.hit);
     }},
    {"art defaults: all frames, hit, no fill or stroke", R"({"classes": {"A": {"frames": 4, "art": [
        {"ellipse": [0, 0, 10, 20]}, {"rect": [0, 0, 0, 0], "frames": 3}]}}})",
     [](const ClipLibrary& lib) {
         const auto& art = only(lib, "A").art;
         // Stops this check before the indexing below could run past the end; it returns from the
         // lambda only, so the other cases still run.
         ASSERT_EQ(art.size(), 2u);
         EXPECT_EQ(art[0].kind, ArtKind::Ellipse);
         expectRect(art[0].box, 0, 0, 10, 20);
         EXPECT_EQ(art[0].frames.first, 1);
         // A span left out keeps the type's upper default and is not cut down to the class's 4
         // frames.
         EXPECT_EQ(art[0].frames.last, kAllFrames);
         EXPECT_TRUE(art[0].hit);
         // Colours left out stay absent instead of turning into a transparent or black colour.
         EXPECT_FALSE(art[0].fill);
         EXPECT_FALSE(art[0].stroke);
         EXPECT_EQ(art[0].strokeWidth, 0);
         EXPECT_EQ(art[1].frames.first, 3);  // one frame number is a span of one
         EXPECT_EQ(art[1].frames.last, 3);
     }},
    {"line and polygon points, in order", R"({"classes": {"A": {"art": [
        {"line": [1, 2, 3, 4], "stroke": "#123", "strokeWidth": 3},
        {"polygon": [0, 0, 10, 0, 5, 8, 0, 8], "fill": "#abcdef"}]}}})",
     [](const ClipLibrary& lib) {
         const auto& art = only(lib, "A").art;
         ASSERT_EQ(art.size(), 2u);
         EXPECT_EQ(art[0].kind, ArtKind::Line);
         ASSERT_EQ(art[0].points.size(), 2u);
         // The flat list is taken in pairs: [1, 2, 3, 4] becomes (1, 2) and (3, 4), so index 1 is
         // the second pair.
         EXPECT_EQ(art[0].points[1].x, 3);
         EXPECT_EQ(art[0].points[1].y, 4);
         // Three different channel values would show up a mix-up of red, green and blue.
         expectColor(art[0].stroke, 0x11, 0x22, 0x33, 255);
         EXPECT_EQ(art[1].kind, ArtKind::Polygon);
         ASSERT_EQ(art[1].points.size(), 4u);
         // Eight numbers make four points, and index 2 is the third pair, 5 and 8.
         EXPECT_EQ(art[1].points[2].x, 5);
         EXPECT_EQ(art[1].points[2].y, 8);
         expectColor(art[1].fill, 0xab, 0xcd, 0xef, 255);
     }},
    {"text elements with and without style", R"({"classes": {"A": {"art": [
        {"text": "Play", "box": [0, 0, 200, 50]},
        {"text": "", "box": [1, 1, 2, 2], "size": 40, "color": "#000", "align": "left", "bold": true}]}}})",
     [](const ClipLibrary& lib) {
         const auto& art = only(lib, "A").art;
         ASSERT_EQ(art.size(), 2u);
         EXPECT_EQ(art[0].kind, ArtKind::Text);
         EXPECT_EQ(art[0].text, "Play");
         expectRect(art[0].box, 0, 0, 200, 50);
         // The first element leaves out every style key, so these four values are the defaults:
         // size 24, opaque white, centred, not bold.
         EXPECT_EQ(art[0].style.size, 24);
         expectColor(art[0].style.color, 255, 255, 255, 255);
         EXPECT_EQ(art[0].style.align, "center");
         EXPECT_FALSE(art[0].style.bold);
         // The second element gives every style key a value other than its default, so a key that
         // the loader ignored would be noticed.
         EXPECT_EQ(art[1].style.size, 40);
         expectColor(art[1].style.color, 0, 0, 0, 255);
         EXPECT_EQ(art[1].style.align, "left");
         EXPECT_TRUE(art[1].style.bold);
     }},
    {"images are named from the assets folder", R"({"classes": {"A": {"art": [
        {"image": "shell/title.svg", "box": [0, 0, 1280, 810]}, {"image": "level1/Key.PNG", "box": [0, 0, 8, 8]}]}}})",
     [](const ClipLibrary& lib) {
         const auto& art = only(lib, "A").art;
         ASSERT_EQ(art.size(), 2u);
         EXPECT_EQ(art[0].kind, ArtKind::Image);
         // Layouts name pictures relative to the art folder, and the loader puts "art/" in front.
         // The asset check then joins the result to the assets folder.
         EXPECT_EQ(art[0].image, "art/shell/title.svg");
         expectRect(art[0].box, 0, 0, 1280, 810);
         // The extension is accepted in capitals, but the name keeps its case, which matters on
         // file systems that tell the two apart.
         EXPECT_EQ(art[1].image, "art/level1/Key.PNG");
     }},
    {"a text field takes the text style defaults", R"({"classes": {"A": {"text": {"box": [0, 0, 100, 30]}},
        "B": {"text": {"box": [1, 2, 3, 4], "size": 12, "color": "#ff000080", "align": "right", "bold": true,
                       "text": "0:00"}}}})",
     [](const ClipLibrary& lib) {
         // This comes from the class's own "text" object, not from a text element in its art list;
         // the style defaults are the same for both.
         const auto& a = only(lib, "A").textField;
         ASSERT_TRUE(a);
         expectRect(a->box, 0, 0, 100, 30);
         EXPECT_EQ(a->style.size, 24);
         EXPECT_EQ(a->style.align, "center");
         // The starting text may be left out and is then empty. The box may not, as the bad
         // snippets show.
         EXPECT_EQ(a->text, "");
         const auto& b = only(lib, "B").textField;
         ASSERT_TRUE(b);
         EXPECT_EQ(b->style.size, 12);
         expectColor(b->style.color, 255, 0, 0, 128);
         EXPECT_EQ(b->style.align, "right");
         EXPECT_TRUE(b->style.bold);
         EXPECT_EQ(b->text, "0:00");
     }},
    {"children in depth order with their properties and defaults", R"({"classes": {"A": {"frames": 5, "children": [
        {"name": "door", "class": "Door_12", "frames": [2, 4], "x": 10, "y": -20.5, "scaleX": -1, "scaleY": 2,
         "alpha": 0.5, "visible": false, "mouseEnabled": false, "mouseChildren": true, "text": "hi"},
        {"name": "plain"},
        {"class": "Bare", "frames": 5}]}}})",
     [](const ClipLibrary& lib) {
         // Depth follows the order of the list, so the loader must keep the children as they are
         // written.
         const auto& c = only(lib, "A").children;
         ASSERT_EQ(c.size(), 3u);
         EXPECT_EQ(c[0].name, "door");
         EXPECT_EQ(c[0].className, "Door_12");
         // A child either names a class or carries a definition of its own; with a class name the
         // pointer stays null.
         EXPECT_EQ(c[0].inlineDef, nullptr);
         EXPECT_EQ(c[0].frames.first, 2);
         EXPECT_EQ(c[0].frames.last, 4);
         EXPECT_EQ(c[0].x, 10);
         EXPECT_EQ(c[0].y, -20.5);
         // Negative positions and scales are legal: a scaleX of -1 mirrors the child.
         EXPECT_EQ(c[0].scaleX, -1);
         EXPECT_EQ(c[0].scaleY, 2);
         EXPECT_EQ(c[0].alpha, 0.5);
         EXPECT_FALSE(c[0].visible);
         EXPECT_EQ(c[0].mouseEnabled, false);
         EXPECT_EQ(c[0].mouseChildren, true);
         EXPECT_EQ(c[0].text, "hi");

         EXPECT_EQ(c[1].name, "plain");
         EXPECT_EQ(c[1].className, "");
         EXPECT_EQ(c[1].frames.first, 1);
         EXPECT_EQ(c[1].frames.last, kAllFrames);
         EXPECT_EQ(c[1].x, 0);
         EXPECT_EQ(c[1].y, 0);
         EXPECT_EQ(c[1].scaleX, 1);
         EXPECT_EQ(c[1].scaleY, 1);
         EXPECT_EQ(c[1].alpha, 1);
         EXPECT_TRUE(c[1].visible);
         // Both mouse flags test false when a child leaves them out, unlike those of a class,
         // which start true.
         EXPECT_FALSE(c[1].mouseEnabled);
         EXPECT_FALSE(c[1].mouseChildren);
         // Text left out is no value at all, which differs from an empty string.
         EXPECT_FALSE(c[1].text);

         EXPECT_EQ(c[2].name, "");
         // A child needs no name. Its single frame 5 is the last of the class's 5 frames and so
         // still inside the range; 6 would be refused.
         EXPECT_EQ(c[2].frames.first, 5);
     }},
    {"a child given in place", R"({"classes": {"A": {"children": [{"name": "hot", "x": 5, "def": {
        "frames": 2, "labels": {"on": 2}, "mouseChildren": false,
        "art": [{"rect": [0, 0, 80, 80], "fill": "#0f0", "frames": 2}],
        "children": [{"name": "inner", "class": "Deep"}]}}]}}})",
     [](const ClipLibrary& lib) {
         const auto& c = only(lib, "A").children.at(0);
         // With a definition in place the class name stays empty, so the asset check walks into
         // the definition instead of looking up a class.
         EXPECT_EQ(c.className, "");
         EXPECT_EQ(c.x, 5);
         ASSERT_NE(c.inlineDef, nullptr);
         EXPECT_EQ(c.inlineDef->frames, 2);
         EXPECT_EQ(c.inlineDef->labels.at("on"), 2);
         EXPECT_FALSE(c.inlineDef->mouseChildren);
         ASSERT_EQ(c.inlineDef->art.size(), 1u);
         // Frames in here count against the 2 frames of the in-place definition. A itself has one
         // frame, so the same element placed directly in A would be refused as outside 1..1.
         EXPECT_EQ(c.inlineDef->art[0].frames.first, 2);
         ASSERT_EQ(c.inlineDef->children.size(), 1u);
         // Nothing defines Deep, yet the snippet loads: the loader does not insist that a child's
         // class exists. The asset check does that for the layouts of the game.
         EXPECT_EQ(c.inlineDef->children[0].className, "Deep");
         EXPECT_EQ(lib.all().size(), 1u);  // an in-place class is not a library class
     }},
};

TEST(LayoutLoaderTest, GoodSnippets) {
    for (const GoodCase& c : kGood) {
        // The trace puts the entry's label on each failure below, including those reported from
        // inside its check.
        SCOPED_TRACE(c.what);
        try {
            // The library is a temporary that lives until check has returned, so the references
            // taken inside the check stay valid.
            c.check(loadLayoutsFromString(c.json, "good.json"));
        } catch (const std::exception& e) {
            // Records the throw against this entry and lets the loop go on, so one refused snippet
            // does not hide the results of the rest.
            ADD_FAILURE() << "threw: " << e.what();
        }
    }
}

// One refused snippet. It lists fragments instead of the full message, so the wording may change
// around the parts a layout author needs: the place and the fault.
struct BadCase {
    const char* json;
    std::vector<std::string> says;  // parts the message must hold, besides the file name
};

// Loading stops at the first fault, so an entry with two also tests the order of the checks:
// {"classes": [], "x": 1} expects the unknown key to be reported before the wrong type of
// "classes". Positions count from 0, so art[1] is the second element, and a nested fault carries
// its whole path, as in children[0] "door" > def > art[0]. Frame ranges are those of the nearest
// definition. The number 1e400 is too large for a double and is reported as invalid JSON.
const BadCase kBad[] = {
    // The file as a whole.
    {R"({"classes": )", {"not valid JSON"}},
    {R"({"classes": {"A": {"frames": 1e400}}})", {"not valid JSON"}},
    {R"([])", {"must be an object"}},
    {R"({})", {"\"classes\""}},
    {R"({"classes": [], "x": 1})", {"unknown key \"x\""}},
    {R"({"classes": []})", {"\"classes\" must be an object"}},
    {R"({"classes": {"A": {}, "A": {"frames": 2}}})", {"\"A\" appears twice"}},
    {R"({"classes": {"A": {"frames": 1, "frames": 2}}})", {"\"frames\" appears twice"}},
    {R"({"classes": {"": {}}})", {"needs a name"}},
    // A class.
    {R"({"classes": {"A": 3}})", {"class A", "must be an object"}},
    {R"({"classes": {"A": {"frame": 2}}})", {"class A", "unknown key \"frame\""}},
    {R"({"classes": {"A": {"frames": "2"}}})", {"class A", "\"frames\" must be a whole number", "\"2\""}},
    {R"({"classes": {"A": {"frames": 2.5}}})", {"class A", "\"frames\" must be a whole number"}},
    {R"({"classes": {"A": {"frames": 0}}})", {"class A", "\"frames\" must lie in 1.."}},
    {R"({"classes": {"A": {"frames": -3}}})", {"class A", "\"frames\" must lie in 1.."}},
    {R"({"classes": {"A": {"frames": 2, "labels": {"bg1": 3}}}})", {"class A", "label \"bg1\"", "outside frames 1..2"}},
    {R"({"classes": {"A": {"labels": {"bg1": 0}}}})", {"class A", "label \"bg1\"", "outside frames 1..1"}},
    {R"({"classes": {"A": {"labels": {"bg1": "1"}}}})", {"class A", "labels.bg1", "whole number"}},
    {R"({"classes": {"A": {"labels": ["bg1"]}}})", {"class A", "\"labels\" must be an object"}},
    {R"({"classes": {"A": {"labels": {"": 1}}}})", {"class A", "a label needs a name"}},
    {R"({"classes": {"A": {"mouseEnabled": "yes"}}})", {"class A", "\"mouseEnabled\" must be true or false"}},
    {R"({"classes": {"A": {"mouseChildren": 0}}})", {"class A", "\"mouseChildren\" must be true or false"}},
    {R"({"classes": {"A": {"playing": 1}}})", {"class A", "\"playing\" must be true or false"}},
    {R"({"classes": {"A": {"art": {}}}})", {"class A", "\"art\" must be a list"}},
    {R"({"classes": {"A": {"children": {}}}})", {"class A", "\"children\" must be a list"}},
    // Art elements.
    {R"({"classes": {"A": {"art": [3]}}})", {"class A", "art[0]", "must be an object"}},
    {R"({"classes": {"A": {"art": [{"fill": "#fff"}]}}})", {"class A", "art[0]", "needs one of"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "ellipse": [0, 0, 1, 1]}]}}})",
     {"class A", "art[0]", "\"rect\" and \"ellipse\""}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1], "fil": "#fff"}]}}})",
     {"class A", "art[1]", "unknown key \"fil\""}},
    {R"({"classes": {"A": {"art": [{"ellipse": [0, 0, 1, 1], "radius": 3}]}}})", {"art[0]", "unknown key \"radius\""}},
    {R"({"classes": {"A": {"art": [{"line": [0, 0, 1, 1], "fill": "#fff"}]}}})", {"art[0]", "unknown key \"fill\""}},
    {R"({"classes": {"A": {"art": [{"polygon": [0, 0, 1, 1, 2, 0], "radius": 3}]}}})", {"unknown key \"radius\""}},
    {R"({"classes": {"A": {"art": [{"text": "x", "box": [0, 0, 1, 1], "fill": "#fff"}]}}})", {"unknown key \"fill\""}},
    {R"({"classes": {"A": {"art": [{"image": "a.svg", "box": [0, 0, 1, 1], "size": 3}]}}})", {"unknown key \"size\""}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1]}]}}})", {"art[0]", "\"rect\" must be [x, y, w, h]"}},
    {R"({"classes": {"A": {"art": [{"rect": "0 0 1 1"}]}}})", {"art[0]", "\"rect\" must be a list of numbers"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, "1", 1]}]}}})", {"art[0]", "\"rect\" must be a list of numbers"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, -1, 5]}]}}})", {"art[0]", "negative size"}},
    {R"({"classes": {"A": {"art": [{"ellipse": [0, 0, 5, -0.5]}]}}})", {"art[0]", "negative size"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "radius": -2}]}}})", {"\"radius\" must not be negative"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "strokeWidth": -1}]}}})",
     {"\"strokeWidth\" must not be negative"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "fill": "red"}]}}})", {"art[0]", "\"fill\" must be a colour"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "fill": "#12"}]}}})", {"\"fill\" must be a colour"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "fill": "#ggg"}]}}})", {"\"fill\" must be a colour"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "fill": "#1234"}]}}})", {"\"fill\" must be a colour"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "stroke": 16711680}]}}})", {"\"stroke\" must be a colour"}},
    {R"({"classes": {"A": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": [2, 4]}]}}})",
     {"art[0]", "outside frames 1..3"}},
    {R"({"classes": {"A": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": [3, 2]}]}}})",
     {"art[0]", "outside frames 1..3"}},
    {R"({"classes": {"A": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": 0}]}}})",
     {"art[0]", "outside frames 1..3"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "frames": 2}]}}})", {"art[0]", "outside frames 1..1"}},
    {R"({"classes": {"A": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": [1]}]}}})",
     {"art[0]", "\"frames\" must be [first, last] or one frame"}},
    {R"({"classes": {"A": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": "1-2"}]}}})",
     {"art[0]", "\"frames\" must be a whole number"}},
    {R"({"classes": {"A": {"art": [{"rect": [0, 0, 1, 1], "hit": "no"}]}}})", {"\"hit\" must be true or false"}},
    {R"({"classes": {"A": {"art": [{"line": [0, 0, 1]}]}}})", {"\"line\" must be [x1, y1, x2, y2]"}},
    {R"({"classes": {"A": {"art": [{"polygon": [0, 0, 1, 1]}]}}})", {"\"polygon\" must be at least three points"}},
    {R"({"classes": {"A": {"art": [{"polygon": [0, 0, 1, 1, 2, 2, 3]}]}}})", {"\"polygon\" must be at least three"}},
    {R"({"classes": {"A": {"art": [{"text": "Play"}]}}})", {"art[0]", "needs a \"box\""}},
    {R"({"classes": {"A": {"art": [{"text": 5, "box": [0, 0, 1, 1]}]}}})", {"\"text\" must be a string"}},
    {R"({"classes": {"A": {"art": [{"text": "x", "box": [0, 0, 1, 1], "align": "middle"}]}}})",
     {"\"align\" must be \"left\", \"center\" or \"right\"", "\"middle\""}},
    {R"({"classes": {"A": {"art": [{"text": "x", "box": [0, 0, 1, 1], "size": 0}]}}})", {"\"size\" must be above 0"}},
    {R"({"classes": {"A": {"art": [{"text": "x", "box": [0, 0, 1, 1], "size": -4}]}}})", {"\"size\" must be above 0"}},
    {R"({"classes": {"A": {"art": [{"text": "x", "box": [0, 0, 1, 1], "bold": "yes"}]}}})",
     {"\"bold\" must be true or false"}},
    {R"({"classes": {"A": {"art": [{"image": "shell/title.gif", "box": [0, 0, 1, 1]}]}}})",
     {"art[0]", "\"image\" must name an .svg or .png file"}},
    {R"({"classes": {"A": {"art": [{"image": ".svg", "box": [0, 0, 1, 1]}]}}})", {"\"image\" must name an .svg or .png"}},
    {R"({"classes": {"A": {"art": [{"image": "/etc/x.png", "box": [0, 0, 1, 1]}]}}})", {"\"image\" must lie under art/"}},
    {R"({"classes": {"A": {"art": [{"image": "../x.png", "box": [0, 0, 1, 1]}]}}})", {"\"image\" must lie under art/"}},
    {R"({"classes": {"A": {"art": [{"image": "x.png"}]}}})", {"art[0]", "needs a \"box\""}},
    // Children.
    {R"({"classes": {"A": {"children": ["door"]}}})", {"class A", "children[0]", "must be an object"}},
    {R"({"classes": {"A": {"children": [{"nmae": "door"}]}}})", {"class A", "children[0]", "unknown key \"nmae\""}},
    {R"({"classes": {"A": {"children": [{"name": "door", "class": "B", "def": {}}]}}})",
     {"class A", "children[0] \"door\"", "\"class\" or \"def\", not both"}},
    {R"({"classes": {"A": {"children": [{"name": 7}]}}})", {"\"name\" must be a string"}},
    {R"({"classes": {"A": {"children": [{"class": 7}]}}})", {"\"class\" must be a string"}},
    {R"({"classes": {"A": {"frames": 2, "children": [{"name": "door", "frames": [1, 3]}]}}})",
     {"class A", "children[0] \"door\"", "outside frames 1..2"}},
    {R"({"classes": {"A": {"children": [{"name": "door", "x": "10"}]}}})", {"children[0] \"door\"", "\"x\" must be a number"}},
    {R"({"classes": {"A": {"children": [{"scaleY": null}]}}})", {"\"scaleY\" must be a number"}},
    {R"({"classes": {"A": {"children": [{"alpha": 1.5}]}}})", {"\"alpha\" must lie in 0..1"}},
    {R"({"classes": {"A": {"children": [{"alpha": -0.1}]}}})", {"\"alpha\" must lie in 0..1"}},
    {R"({"classes": {"A": {"children": [{"visible": 1}]}}})", {"\"visible\" must be true or false"}},
    {R"({"classes": {"A": {"children": [{"mouseEnabled": "false"}]}}})", {"\"mouseEnabled\" must be true or false"}},
    {R"({"classes": {"A": {"children": [{"text": 12}]}}})", {"\"text\" must be a string"}},
    {R"({"classes": {"A": {"children": [{"name": "door", "def": 3}]}}})", {"children[0] \"door\" > def", "must be an object"}},
    {R"({"classes": {"A": {"children": [{"name": "door", "def": {"frames": 2, "art": [
        {"rect": [0, 0, 1, 1], "frames": 3}]}}]}}})",
     {"class A", "children[0] \"door\" > def > art[0]", "outside frames 1..2"}},
    {R"({"classes": {"A": {"children": [{"def": {"children": [{"name": "in", "def": {"labels": {"x": 2}}}]}}]}}})",
     {"class A", "children[0] > def > children[0] \"in\" > def", "label \"x\""}},
    // The text field.
    {R"({"classes": {"A": {"text": "0:00"}}})", {"class A", "\"text\" must be an object"}},
    {R"({"classes": {"A": {"text": {"size": 20}}}})", {"class A", "text", "needs a \"box\""}},
    {R"({"classes": {"A": {"text": {"box": [0, 0, 1, 1], "font": "x"}}}})", {"class A", "text", "unknown key \"font\""}},
    {R"({"classes": {"A": {"text": {"box": [0, 0, -1, 1]}}}})", {"class A", "negative size"}},
    {R"({"classes": {"A": {"text": {"box": [0, 0, 1, 1], "color": "white"}}}})", {"\"color\" must be a colour"}},
    // A class that holds itself could never be built.
    {R"({"classes": {"A": {"children": [{"name": "x", "class": "A"}]}}})", {"class A: holds itself (A > A)"}},
    {R"({"classes": {"A": {"children": [{"class": "B"}]}, "B": {"children": [{"class": "C"}]},
        "C": {"children": [{"class": "A"}]}}})", {"holds itself (A > B > C > A)"}},
    {R"({"classes": {"A": {"children": [{"name": "in", "def": {"children": [{"class": "A"}]}}]}}})",
     {"class A: holds itself"}},
};

// Loads each snippet under the name bad.json and expects an error that starts with that name and
// holds each listed fragment. The fragments are searched for one by one, so their order in the
// message is not tested.
TEST(LayoutLoaderTest, BadSnippetsAreRefusedWithAUsefulMessage) {
    for (const BadCase& c : kBad) {
        // These entries carry no label, so the snippet itself identifies a failure.
        SCOPED_TRACE(c.json);
        // Only runtime_error is caught. An exception of another type would leave the loop and fail
        // the whole test, so the loader's errors have to derive from it.
        try {
            loadLayoutsFromString(c.json, "bad.json");
            // Reached only if nothing was thrown; it records the failure without leaving the loop.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            // rfind with start position 0 can match only at the beginning, so a result of 0 means
            // that the message opens with the file name; the name further on would not do.
            EXPECT_EQ(msg.rfind("bad.json: ", 0), 0u) << msg;
            for (const std::string& part : c.says) EXPECT_NE(msg.find(part), std::string::npos) << msg << "\n  lacks: " << part;
        }
    }
}

// Gives each test an empty folder of its own, so that the classes loaded are exactly those the
// test wrote. Tests fill it with write() and then either load it themselves or call error(), which
// runs the loader over the folder and returns its message as text.
class LayoutFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "lk-layouts-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // buffer that ends in a zero, which data() of a non-const string gives.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    // Does nothing if the folder has already gone, as after AMissingFolderIsAnError.
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it. A file of the same name is replaced, which several tests rely on to change
    // a layout half-way.
    void write(const std::string& name, const std::string& text) { std::ofstream(fs::path(dir_) / name) << text; }
    std::string error() {
        try {
            loadLayouts(dir_);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        // A fixed text for success, which lets a test ask for it with a plain comparison.
        return "no error";
    }

    std::string dir_;
};

TEST_F(LayoutFolderTest, ReadsEveryJsonFileAndNothingElse) {
    write("shell.json", R"({"classes": {"Mainclass": {"frames": 6}}})");
    write("level1.json", R"({"classes": {"level1": {"frames": 24}, "Key_1": {}}})");
    write("notes.txt", "not a layout");
    // Its content is not valid JSON, so reading it would throw: a successful load shows that the
    // last part of the name decides.
    write("old.json.bak", "{");
    // A folder has to be passed over even if its name ends in .json.
    fs::create_directory(fs::path(dir_) / "sub.json");
    ClipLibrary lib = loadLayouts(dir_);
    // Mainclass from one file, level1 and Key_1 from the other. This loader reads a level's file
    // at once, without waiting for a look-up.
    EXPECT_EQ(lib.all().size(), 3u);
    ASSERT_NE(lib.find("Mainclass"), nullptr);
    EXPECT_EQ(lib.find("Mainclass")->frames, 6);
    ASSERT_NE(lib.find("level1"), nullptr);
    EXPECT_EQ(lib.find("level1")->frames, 24);
    EXPECT_NE(lib.find("Key_1"), nullptr);
}

TEST_F(LayoutFolderTest, AClassDefinedTwiceNamesBothFiles) {
    // Written first, yet b.json is the file to be blamed: the order of the names decides which
    // definition came first, not the order of writing.
    write("b.json", R"({"classes": {"Door": {"frames": 2}}})");
    write("a.json", R"({"classes": {"Door": {}}})");
    const std::string msg = error();
    EXPECT_NE(msg.find("b.json: class Door: already defined in a.json"), std::string::npos) << msg;
}

TEST_F(LayoutFolderTest, AFaultNamesTheFileItIsIn) {
    // A sound file that comes earlier by name: the message must not blame the first file read, nor
    // the folder as a whole.
    write("a.json", R"({"classes": {"Fine": {}}})");
    write("b.json", R"({"classes": {"Broken": {"frames": 2, "labels": {"end": 3}}}})");
    const std::string msg = error();
    EXPECT_EQ(msg.rfind("b.json: class Broken: ", 0), 0u) << msg;
}

TEST_F(LayoutFolderTest, AClassHoldingItselfThroughAnotherFileIsNamed) {
    // Each of the two files is sound by itself. The loop from Door to Knob and back shows only
    // when the classes of both are looked at together.
    write("a.json", R"({"classes": {"Door": {"children": [{"name": "k", "class": "Knob"}]}}})");
    write("b.json", R"({"classes": {"Knob": {"children": [{"name": "d", "class": "Door"}]}, "Fine": {}}})");
    const std::string msg = error();
    EXPECT_NE(msg.find("holds itself"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Door > Knob > Door"), std::string::npos) << msg;
    // The same class twice side by side is no loop.
    write("b.json", R"({"classes": {"Knob": {}, "Fine": {"children": [{"class": "Knob"}, {"class": "Knob"}]}}})");
    // a.json still places Knob in Door, so Knob now stands in three places, two of them side by
    // side in Fine. Only a class that meets itself again on one path downwards is refused.
    EXPECT_EQ(error(), "no error");
}

TEST_F(LayoutFolderTest, AMissingFolderIsAnError) {
    // Deleting the folder that SetUp has just made gives a path that is known and does not exist.
    fs::remove_all(dir_);
    const std::string msg = error();
    EXPECT_NE(msg.find(dir_), std::string::npos) << msg;
}

// Takes one level's file through its states: known but unread, failed, read and kept. Deleting and
// rewriting the file between look-ups shows when the loader goes to the disk: a look-up that needs
// the file fails while it is gone, and one that does not still succeeds.
TEST_F(LayoutFolderTest, ALevelFileIsReadOnceWhenItsLevelIsFirstLookedUp) {
    write("shell.json", R"({"classes": {"Mainclass": {"frames": 6}}})");
    write("level2.json", R"({"classes": {"level2": {"frames": 24}, "Key_2": {}}})");
    // A number of two digits marks a level's file as well, so this one waits too, until
    // loadDeferred() near the end.
    write("level10.json", R"({"classes": {"level10": {}}})");
    write("levels.json", R"({"classes": {"LevelButton": {}}})");  // not a level's file
    ClipLibrary lib = loadLayoutsDeferringLevels(dir_);
    EXPECT_EQ(lib.all().size(), 2u);  // Mainclass, LevelButton
    EXPECT_TRUE(lib.provides("level2"));
    // Before the file is read only the level's own class is known. Key_2 stands in the contents of
    // the file, so neither provides() nor find() can tell of it yet.
    EXPECT_FALSE(lib.provides("Key_2"));
    EXPECT_EQ(lib.find("Key_2"), nullptr);  // only the level's own class reads its file
    fs::remove(fs::path(dir_) / "level2.json");
    // The failed read must leave the file waiting: the same look-up succeeds below once the file
    // is back.
    ASSERT_THROW(lib.find("level2"), std::runtime_error);  // read now, not at start
    write("level2.json", R"({"classes": {"level2": {"frames": 24}, "Key_2": {}}})");
    ASSERT_NE(lib.find("level2"), nullptr);
    EXPECT_EQ(lib.find("level2")->frames, 24);
    // Reading the level's file brings in its other classes too, so Key_2, which was null before,
    // is now found.
    EXPECT_NE(lib.find("Key_2"), nullptr);
    fs::remove(fs::path(dir_) / "level2.json");
    EXPECT_NE(lib.find("level2"), nullptr);  // once read, kept
    // Mainclass, LevelButton, level2 and Key_2; level10 is still waiting and is not counted.
    EXPECT_EQ(lib.all().size(), 4u);
    // Reads what is still waiting, here level10.json alone. level2.json has gone from the disk, so
    // a second attempt at it would throw.
    lib.loadDeferred();
    EXPECT_NE(lib.find("level10"), nullptr);
    EXPECT_EQ(lib.all().size(), 5u);
}

TEST_F(LayoutFolderTest, AFaultInALevelFileIsNamedWhenTheLevelIsFirstLookedUpAndEveryTimeAfter) {
    // The three cases fail at different points: in the check of a class, in a clash with a class
    // already loaded, and in the parsing of the file.
    const struct {
        const char* name;
        const char* level3;
        const char* message;
    } cases[] = {
        {"broken_class", R"({"classes": {"level3": {"frames": 2, "labels": {"end": 3}}}})", "level3.json: class level3: "},
        {"class_of_another_file", R"({"classes": {"level3": {}, "Door": {}}})",
         "level3.json: class Door: already defined in a.json"},
        {"not_json", "{", "level3.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("a.json", R"({"classes": {"Door": {}}})");
        // Replaces the file of the case before, so each round has one faulty level file and a
        // library of its own.
        write("level3.json", c.level3);
        ClipLibrary lib = loadLayoutsDeferringLevels(dir_);  // the start is not held up by it
        // Two attempts, because a failed read must not count as done: the second look-up has to
        // give the same message and not a null result.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                lib.find("level3");
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            }
        }
        // Reading all that waits meets the same faulty file and must not pass over it in silence.
        EXPECT_THROW(lib.loadDeferred(), std::runtime_error);
        // A failed read leaves the classes loaded at the start in place, even in the case where
        // the faulty file defines Door as well.
        EXPECT_NE(lib.find("Door"), nullptr);
    }
}

TEST(AssetsDirTest, EnvironmentOverridesTheBuiltInFolder) {
    const char* before = std::getenv("LATCHKEY_ASSETS");
    // Copied at once, because the pointer from getenv may no longer be good after the calls below
    // change the environment.
    const std::string saved = before ? before : "";
    ::unsetenv("LATCHKEY_ASSETS");
    EXPECT_EQ(assetsDir(), LATCHKEY_ASSETS_DIR);
    ::setenv("LATCHKEY_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(assetsDir(), "/somewhere/else");
    // Puts the variable back, or removes it if it was not set, because other tests in this process
    // call assetsDir() too and would look in the wrong folder.
    if (before) ::setenv("LATCHKEY_ASSETS", saved.c_str(), 1);
    else ::unsetenv("LATCHKEY_ASSETS");
}

TEST(AssetsDirTest, AnInstalledGameFindsItsDataBesideItsBinFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("lk_install_" + std::to_string(::getpid()));
    fs::create_directories(root / "usr" / "bin");
    // Only the folder is created, not the program, so the answer has to come from the path and the
    // folders around it.
    const std::string exe = (root / "usr" / "bin" / "latchkey").string();
    EXPECT_EQ(installedAssetsDir(exe), "");  // nothing installed yet: the build's own folder serves
    fs::create_directories(root / "usr" / "share" / "latchkey" / "assets" / "layouts");
    // From usr/bin/latchkey the data lies one folder up from bin and then under
    // share/latchkey/assets. It is found only now that the folder exists.
    EXPECT_EQ(installedAssetsDir(exe), (root / "usr" / "share" / "latchkey" / "assets").string());
    // An empty program path gives an empty answer, not an error.
    EXPECT_EQ(installedAssetsDir(""), "");
    fs::remove_all(root);
}

// The layouts the game ships must load; the message says where a slip is.
TEST(ShippedLayoutsTest, Load) {
    try {
        // This loader reads the level files as well, so a slip in one of them shows here and not
        // at the first look-up of that level.
        loadLayouts(assetsDir() + "/layouts");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

}  // namespace
}  // namespace lk
