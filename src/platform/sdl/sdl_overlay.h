// A layer the desktop game loop draws over the stage and offers input to before the game: the
// advert stand-ins and the rating dialog. While something modal is up it takes every pointer
// event and the back key, and its buttons act on a press and release over them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_video.h"
#include "runtime/geometry.h"
#include "runtime/renderer.h"
#include "runtime/scheduler.h"

namespace lk {

class SdlOverlay {
public:
    virtual ~SdlOverlay() = default;

    // Something modal is up: the game gets no pointer input.
    virtual bool active() const = 0;
    // Runs the timers due by `nowMs`; true when a listener of the game was told something.
    virtual bool update(Ms nowMs) {
        (void)nowMs;
        return false;
    }
    // Draws in stage units, after the stage.
    virtual void draw(Renderer& r) const = 0;
    // When update() next has something to do; empty when nothing waits.
    virtual std::optional<Ms> nextWake() const { return std::nullopt; }

    // Offers an event before the game sees it; true when it was taken. The loop lets the game
    // react to whatever a button did (settles the stage) after a taken event.
    bool handle(const InputEvent& e);
    // The pointer is over a button of what is up.
    bool handCursor() const { return active() && over_ >= 0; }

    // Something changed on screen since clearDirty().
    bool dirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }

protected:
    // The buttons of what is up now, by index, in stage units.
    virtual std::vector<Rect> buttons() const = 0;
    // Button `index` was pressed and released.
    virtual void press(int index) = 0;
    // The back key while something is up.
    virtual void back() = 0;

    // Button `index` is held down under the pointer: draw it pressed.
    bool pressedLook(int index) const { return armed_ == index && over_ == index; }
    void markDirty() { dirty_ = true; }
    // Forgets a press in progress; for when what is up changes.
    void resetPointer();

private:
    int buttonAt(Point p) const;

    int armed_ = -1;  // the button the press began on
    int over_ = -1;   // the button under the pointer
    bool dirty_ = true;
};

// Drawing shared by the overlays, in the game's look.
namespace overlay_look {

inline constexpr Color kDim{0x0a, 0x0f, 0x1a, 0xa6};
inline constexpr Color kShadow{0, 0, 0, 0x66};
inline constexpr Color kInk{0x1b, 0x24, 0x38, 255};
inline constexpr Color kDeepPanel{0x26, 0x32, 0x4d, 255};
inline constexpr Color kPanel{0x33, 0x44, 0x6a, 255};
inline constexpr Color kBrass{0xe8, 0xb0, 0x4a, 255};
inline constexpr Color kDarkBrass{0x9c, 0x6b, 0x1d, 255};
inline constexpr Color kCream{0xff, 0xf4, 0xdc, 255};
inline constexpr Color kDarkInkText{0x2a, 0x1c, 0x08, 255};

// The whole stage dimmed.
void dimStage(Renderer& r);
// Text centred in `box`.
void label(Renderer& r, const std::string& text, const Rect& box, double size, bool bold, Color c);
// A text button: brass for the main choice, panel fill with a brass frame otherwise.
void textButton(Renderer& r, const Rect& box, const std::string& text, bool primary, bool pressed);

}  // namespace overlay_look

}  // namespace lk
