/*
 * Turns pointer events and the back key into button presses for a modal layer, and draws pieces
 * such layers can share. handle() asks buttons() afresh on a press, move or release and tracks two
 * indexes, the button a press began on and the one under the pointer, with -1 for none. A subclass
 * supplies the boxes and acts in press() and back().
 */
#include "platform/sdl/sdl_overlay.h"

namespace lk {

bool SdlOverlay::handle(const InputEvent& e) {
    if (!active()) {
        resetPointer();
        return false;
    }
    switch (e.kind) {
        case InputEvent::PointerDown: {
            int at = buttonAt({e.x, e.y});
            if (at != armed_ || at != over_) markDirty();
            armed_ = over_ = at;
            return true;
        }
        case InputEvent::PointerMove: {
            int at = buttonAt({e.x, e.y});
            if (at != over_ && armed_ >= 0) markDirty();  // a held button lights up or goes out
            over_ = at;
            return true;
        }
        case InputEvent::PointerUp: {
            int at = buttonAt({e.x, e.y});
            // Kept aside because armed_ is cleared before press() runs, which may close or change
            // what is up.
            int armed = armed_;
            if (armed >= 0) markDirty();
            armed_ = -1;
            over_ = at;
            // Down on button 0 and up on button 1 does nothing: the release must land where the
            // press began.
            if (armed >= 0 && at == armed) press(armed);
            return true;
        }
        case InputEvent::Back:
            resetPointer();
            back();
            return true;
        default:
            return false;
    }
}

void SdlOverlay::resetPointer() {
    if (armed_ >= 0) markDirty();
    armed_ = over_ = -1;
}

int SdlOverlay::buttonAt(Point p) const {
    std::vector<Rect> all = buttons();
    // Where boxes overlap, the lowest index wins.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].contains(p)) return static_cast<int>(i);
    return -1;
}

namespace overlay_look {

void dimStage(Renderer& r) { r.fillRect(kStageRect, kDim, 0); }

void label(Renderer& r, const std::string& text, const Rect& box, double size, bool bold, Color c) {
    TextStyle style;
    style.size = size;
    style.color = c;
    style.bold = bold;
    r.text(text, style, box, 1.0);
}

void textButton(Renderer& r, const Rect& box, const std::string& text, bool primary, bool pressed) {
    constexpr double kRadius = 22;
    // Pressed, the button sits down onto its shadow.
    const double drop = pressed ? 5 : 0;
    // The shadow lies 8 units below the box; a pressed face drops 5, leaving 3 showing.
    r.fillRect({box.x, box.y + 8, box.w, box.h}, kShadow, kRadius);
    Rect face{box.x, box.y + drop, box.w, box.h};
    Color fill = primary ? (pressed ? kDarkBrass : kBrass) : (pressed ? kDeepPanel : kPanel);
    r.fillRect(face, fill, kRadius);
    r.strokeRect(face, primary ? kDarkBrass : kBrass, 4, kRadius);
    label(r, text, face, 36, true, primary ? (pressed ? kCream : kDarkInkText) : kCream);
}

}  // namespace overlay_look

}  // namespace lk
