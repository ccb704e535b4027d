// Frames as lists of drawing calls: what is off the stage, clipped away or under something
// opaque is never drawn, and a frame redraws only where it differs from the one before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display_list.h"

namespace lk {
namespace {

// Remembers what reaches the target, and knows which pictures are opaque.
class Target : public NullRenderer {
public:
    struct Call {
        std::string what;
        Rect box;
        bool holed = false;
        Rect hole;
        Rect clip;
    };
    void fillRect(const Rect& r, Color, double) override { calls.push_back({"fill", r, false, {}, clip_}); }
    void fillRectAround(const Rect& r, Color, double, const Rect& hole) override {
        calls.push_back({"fill", r, true, hole, clip_});
    }
    void image(const std::string& path, const Rect& dst, double) override { calls.push_back({path, dst, false, {}, clip_}); }
    void text(const std::string& t, const TextStyle&, const Rect& box, double) override {
        calls.push_back({"text:" + t, box, false, {}, clip_});
    }
    void setClip(const Rect* r) override { clip_ = r ? *r : kStageRect; }
    Rect textExtent(const std::string&, const TextStyle&, const Rect& box) override { return box; }
    bool imageOpaque(const std::string& path) const override { return path.rfind("opaque", 0) == 0; }
    void sceneChanged(const std::vector<std::string>& p) override { scenePictures = p; ++scenes; }
    bool keepLayer() override {
        kept += layers;
        return layers;
    }
    bool restoreLayer() override {
        restored += layers;
        return layers;
    }
    void dropLayer() override { ++dropped; }

    std::vector<Call> calls;
    bool layers = false;  // whether it can keep a layer
    int kept = 0, restored = 0, dropped = 0;
    std::vector<std::string> scenePictures;
    int scenes = 0;

private:
    Rect clip_ = kStageRect;
};

const Color kOpaque{10, 20, 30, 255};
const Color kDim{0, 0, 0, 100};

TEST(DisplayListTest, WhatCannotBeSeenIsNotListed) {
    struct Case {
        const char* name;
        Rect box;
        bool limited;
        Rect limit;
        bool listed;
    };
    const Case cases[] = {
        {"on the stage", {100, 100, 50, 50}, false, {}, true},
        {"parked below the stage", {100, 1500, 50, 50}, false, {}, false},
        {"left of the stage", {-400, 100, 300, 50}, false, {}, false},
        {"across the stage edge", {-20, 100, 50, 50}, false, {}, true},
        {"outside its clip limit", {100, 100, 50, 50}, true, {300, 300, 100, 100}, false},
        {"inside its clip limit", {310, 310, 50, 50}, true, {300, 300, 100, 100}, true},
    };
    for (const Case& c : cases) {
        Target t;
        DisplayList list(&t);
        if (c.limited) list.setClip(&c.limit);
        list.fillRect(c.box, kOpaque, 0);
        EXPECT_EQ(list.ops().size(), c.listed ? 1u : 0u) << c.name;
    }
}

TEST(DisplayListTest, OpaqueArtHidesWhatLiesWhollyUnderIt) {
    Target t;
    DisplayList list(&t);
    list.clear(Color{0, 0, 0, 255});                        // under the opaque background
    list.image("backdrop.svg", kStageRect, 1);             // not known to be opaque: hidden too
    list.image("opaque_room.svg", kStageRect, 1);          // covers the whole stage
    list.fillRect({100, 100, 200, 200}, kOpaque, 0);       // drawn: on top
    list.image("opaque_room.svg", {400, 100, 200, 200}, 0.5);  // faded: covers nothing
    list.fillRect({420, 120, 20, 20}, kOpaque, 0);
    list.replay(t, kStageRect);
    std::vector<std::string> drawn;
    for (const auto& c : t.calls) drawn.push_back(c.what);
    EXPECT_EQ(drawn, (std::vector<std::string>{"opaque_room.svg", "fill", "opaque_room.svg", "fill"}));
}

TEST(DisplayListTest, ATranslucentLayerLeavesOutThePanelThatCoversIt) {
    Target t;
    DisplayList list(&t);
    list.fillRect(kStageRect, kDim, 0);                    // the dim layer
    list.fillRect({250, 50, 780, 700}, kDim, 30);          // the shadow
    list.fillRect({260, 40, 760, 700}, kOpaque, 28);       // the panel
    list.replay(t, kStageRect);
    ASSERT_EQ(t.calls.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(t.calls[std::size_t(i)].holed) << i;
        const Rect& h = t.calls[std::size_t(i)].hole;
        // Inside the panel, clear of its rounded corners.
        EXPECT_GE(h.x, 260);
        EXPECT_GE(h.y, 40);
        EXPECT_LE(h.right(), 1020);
        EXPECT_LE(h.bottom(), 740);
        EXPECT_GT(h.w * h.h, 0.9 * 760 * 700);
    }
    EXPECT_FALSE(t.calls[2].holed);
}

// Two frames of a scene: a background, a row of props, a label; `moved` shifts one prop.
void scene(DisplayList& list, double moved, const std::string& label = "Door") {
    list.image("opaque_room.svg", kStageRect, 1);
    for (int i = 0; i < 6; ++i) list.fillRect({100.0 + 150 * i + (i == 3 ? moved : 0), 600, 100, 100}, kOpaque, 8);
    list.text(label, TextStyle{}, {500, 40, 280, 60}, 1);
}

TEST(PainterTest, AFrameRedrawsOnlyWhereItDiffersFromTheLast) {
    Target t;
    Painter painter;
    DisplayList frame(&t);
    scene(frame, 0);
    painter.paint(frame, t);
    ASSERT_EQ(painter.damage().size(), 1u);  // the first frame is drawn whole
    EXPECT_EQ(t.calls.size(), 8u);

    t.calls.clear();
    frame.reset(&t);
    scene(frame, 0);
    painter.paint(frame, t);
    EXPECT_TRUE(painter.damage().empty());
    EXPECT_TRUE(t.calls.empty());

    // One prop moves 20 units: the damage spans where it was and where it is, nothing more.
    frame.reset(&t);
    scene(frame, 20);
    painter.paint(frame, t);
    ASSERT_EQ(painter.damage().size(), 1u);
    const Rect d = painter.damage()[0];
    EXPECT_LE(d.x, 550);
    EXPECT_GE(d.right(), 670);
    EXPECT_LT(d.w, 140);
    EXPECT_LT(d.h, 120);
    // Drawn again there: the background under it, the prop, and nothing else.
    std::vector<std::string> drawn;
    for (const auto& c : t.calls) {
        drawn.push_back(c.what);
        EXPECT_LE(c.clip.w, d.w + 10) << c.what;
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"opaque_room.svg", "fill"}));

    // A new label and one more prop are two rectangles of their own.
    t.calls.clear();
    frame.reset(&t);
    scene(frame, 20, "Exit");
    frame.fillRect({1100, 300, 60, 60}, kOpaque, 0);
    painter.paint(frame, t);
    EXPECT_EQ(painter.damage().size(), 2u);
    EXPECT_EQ(t.scenes, 0);
}

TEST(PainterTest, ANewSceneIsDrawnWholeAndLetsTheLastOnesPicturesGo) {
    Target t;
    Painter painter;
    DisplayList frame(&t);
    scene(frame, 0);
    painter.paint(frame, t);
    frame.reset(&t);
    frame.image("opaque_closeup.svg", kStageRect, 1);
    frame.image("prop.svg", {100, 100, 50, 50}, 1);
    painter.paint(frame, t);
    ASSERT_EQ(painter.damage().size(), 1u);
    EXPECT_DOUBLE_EQ(painter.damage()[0].w * painter.damage()[0].h, kStageWidth * kStageHeight);
    EXPECT_EQ(t.scenes, 1);
    EXPECT_EQ(t.scenePictures, (std::vector<std::string>{"opaque_closeup.svg", "prop.svg"}));
}

TEST(PainterTest, AfterInvalidateTheWholeStageIsDrawn) {
    Target t;
    Painter painter;
    DisplayList frame(&t);
    scene(frame, 0);
    painter.paint(frame, t);
    painter.invalidate();
    frame.reset(&t);
    scene(frame, 0);
    t.calls.clear();
    painter.paint(frame, t);
    EXPECT_EQ(t.calls.size(), 8u);
    EXPECT_EQ(t.scenes, 0);  // the same scene, drawn again: nothing to let go
}

TEST(PainterTest, WholeStageFramesOverStillBottomOpsDrawThoseOnceIntoALayer) {
    // Frames drawn whole one after another (a slide), with only the top op moving.
    for (const bool layers : {true, false}) {
        Target t;
        t.layers = layers;
        Painter painter;
        DisplayList frame(&t);
        std::vector<std::size_t> drawn;
        for (int f = 0; f < 4; ++f) {
            t.calls.clear();
            frame.reset(&t);
            scene(frame, f == 3 ? 20 : 0);  // the fourth moves a bottom op too
            frame.image("prop.svg", {100.0 + 10 * f, 100, 50, 50}, 1);
            painter.paint(frame, t, true);
            drawn.push_back(t.calls.size());
        }
        if (layers) {
            // Once seen still twice running, the bottom ops go into a layer, which then stands
            // for them, until one of them changes: then it goes, everything is drawn, and the
            // ops below the one that changed make the next layer.
            EXPECT_EQ(drawn, (std::vector<std::size_t>{9, 9, 1, 9}));
            EXPECT_EQ(t.kept, 2);
            EXPECT_EQ(painter.layered(), 4u);
            // A frame that draws only what changed ends the run, and the layer with it.
            frame.reset(&t);
            scene(frame, 20);
            frame.image("prop.svg", {150, 100, 50, 50}, 1);
            painter.paint(frame, t);
            EXPECT_EQ(painter.layered(), 0u);
            EXPECT_EQ(t.dropped, 2);
            EXPECT_EQ(t.restored, 1);
        } else {
            EXPECT_EQ(drawn, (std::vector<std::size_t>{9, 9, 9, 9}));
            EXPECT_EQ(painter.layered(), 0u);
        }
    }
}

TEST(PainterTest, NoLayerIsKeptWhileEachWholeFrameBringsNewPictures) {
    // View after view over the same room (taps from close-up to close-up): the room is still,
    // but each frame is a new scene; a slide over the last of them is not.
    Target t;
    t.layers = true;
    Painter painter;
    DisplayList frame(&t);
    const char* views[] = {"opaque_closeup.svg", "opaque_desk.svg", "opaque_shelf.svg", "opaque_shelf.svg"};
    std::vector<std::size_t> layered;
    for (int f = 0; f < 4; ++f) {
        frame.reset(&t);
        scene(frame, 0);
        frame.image(views[f], {100.0 + 5 * f, 100, 500, 400}, 1);
        painter.paint(frame, t, true);
        layered.push_back(painter.layered());
    }
    EXPECT_EQ(layered, (std::vector<std::size_t>{0, 0, 0, 8}));
    EXPECT_EQ(t.kept, 1);
}

TEST(PainterTest, NoLayerIsKeptOfBottomOpsThatBarelyShow) {
    // A new scene drawn whole twice running whose only still ops lie under its own backdrop.
    Target t;
    t.layers = true;
    Painter painter;
    DisplayList frame(&t);
    for (int f = 0; f < 3; ++f) {
        frame.reset(&t);
        frame.fillRect({0, 0, 400, 300}, kOpaque, 0);
        frame.image("opaque_closeup" + std::to_string(f) + ".svg", kStageRect, 1);
        painter.paint(frame, t, true);
    }
    EXPECT_EQ(t.kept, 0);
}

}  // namespace
}  // namespace lk
