// Builds small clip classes in code for runtime tests.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip_def.h"
#include "runtime/stage.h"

namespace lk::test {

// The fill is opaque light grey; frames left out take whatever a default FrameSpan stands for.
inline ArtDef box(double x, double y, double w, double h, FrameSpan frames = {}) {
    ArtDef a;
    a.kind = ArtKind::Rect;
    a.box = {x, y, w, h};
    a.fill = Color{200, 200, 200, 255};
    a.frames = frames;
    return a;
}

// Takes both strings by value and moves them in, so a temporary costs no copy.
inline ChildDef placed(std::string name, std::string cls, double x, double y, FrameSpan frames = {}) {
    ChildDef c;
    c.name = std::move(name);
    c.className = std::move(cls);
    c.x = x;
    c.y = y;
    c.frames = frames;
    return c;
}

// Returned as shared and still mutable, so a test can add art and children before handing it on.
inline std::shared_ptr<ClipDef> makeDef(std::string name, int frames = 1) {
    auto d = std::make_shared<ClipDef>();
    d->className = std::move(name);
    d->frames = frames;
    return d;
}

}  // namespace lk::test
