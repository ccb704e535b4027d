// Where the 1280 x 810 stage lands on an output of any size: scaled uniformly to fit and
// centred, the margins left for the screen's own background. An output within 5 % of the
// stage's shape takes the stage stretched over all of it, as it always has: no thin bars.
#pragma once

#include <algorithm>
#include <cmath>

#include "runtime/geometry.h"

namespace lk {

struct StageFit {
    double sx = 1, sy = 1;  // output px per stage unit
    int x = 0, y = 0;       // the stage's top left on the output, px
    int w = 0, h = 0;       // the stage's size on the output, whole px
    int outW = 0, outH = 0;

    static StageFit of(int outW, int outH) {
        StageFit f;
        f.outW = outW;
        f.outH = outH;
        if (outW <= 0 || outH <= 0) return f;
        const double shape = (double(outW) / outH) / (kStageWidth / kStageHeight);
        if (shape >= 1 / 1.05 && shape <= 1.05) {
            f.w = outW;
            f.h = outH;
        } else {
            const double s = std::fmin(outW / kStageWidth, outH / kStageHeight);
            f.w = std::max(1, std::min(outW, int(std::lround(kStageWidth * s))));
            f.h = std::max(1, std::min(outH, int(std::lround(kStageHeight * s))));
            f.x = (outW - f.w) / 2;
            f.y = (outH - f.h) / 2;
        }
        f.sx = f.w / kStageWidth;
        f.sy = f.h / kStageHeight;
        return f;
    }

    bool hasMargins() const { return w < outW || h < outH; }
    // A stage position on the output, px, and back.
    Point toOutput(Point p) const { return {x + p.x * sx, y + p.y * sy}; }
    Point toStage(Point px) const { return {(px.x - x) / sx, (px.y - y) / sy}; }
};

}  // namespace lk
