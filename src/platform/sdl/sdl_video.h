// The display: SDL video, a window and its renderer, either a real window for play or an
// invisible offscreen stage for automation; turns SDL input into stage-unit input events and
// saves pictures of the stage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "runtime/geometry.h"
#include "runtime/renderer.h"

namespace lk {

class SdlRenderer;

// One input event, in stage units (the stage is 1280 x 810, fitted to the window: StageFit).
struct InputEvent {
    enum Kind { None, PointerDown, PointerUp, PointerMove, Back, FocusGained, FocusLost, Quit, Resized };
    Kind kind = None;
    double x = 0, y = 0;  // pointer events: stage units; Resized: the window size in window units
};

class SdlVideo {
public:
    enum class Mode {
        Headless,  // offscreen driver, software renderer into a 1280 x 810 picture, no window shown
        Desktop,   // a real window, full screen unless windowed
    };
    struct Options {
        Mode mode = Mode::Headless;
        bool windowed = false;   // desktop: a resizable 1280 x 810 window instead of full screen
        std::string assetsRoot;  // the folder image paths are relative to
        // Headless: the output's size, and whether it is drawn by SDL's OpenGL renderer into a
        // hidden window (the GPU back end, for its tests and benchmarks) instead of ours.
        int width = 1280, height = 810;
        bool gpu = false;
        bool wholeShots = false;  // savePng writes the whole output at its size (to look at it)
    };

    // Throws std::runtime_error with SDL's reason when the display cannot be opened.
    explicit SdlVideo(Options options);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    Renderer& renderer();
    SdlRenderer& sdlRenderer() { return *renderer_; }
    Mode mode() const { return options_.mode; }

    // A frame is beginFrame(), drawing through renderer(), then present(). Take savePng after
    // drawing and before present: an accelerated renderer's picture is undefined after it.
    void beginFrame();
    void present();
    // Writes the stage as a 1280 x 810 PNG (or the whole output, see Options); false with the
    // reason in `error` on failure.
    bool savePng(const std::string& path, std::string* error = nullptr);

    void setHandCursor(bool hand);
    // The next event we care about, if any is queued.
    bool pollEvent(InputEvent& e);
    // Waits up to `timeoutMs` (forever when negative) for an event we care about.
    bool waitEvent(InputEvent& e, int timeoutMs);

    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    bool windowedByChoice() const { return options_.windowed; }
    void keepAwake(bool on);

    // A window position (SDL window units) in stage units.
    Point toStage(double windowX, double windowY) const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return sdl_; }

private:
    bool translate(const SDL_Event& ev, InputEvent& out);
    bool focusChange(bool focused, InputEvent& out);

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless: the stage picture the software renderer draws into
    std::unique_ptr<SdlRenderer> renderer_;
    SDL_Cursor* handCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    bool hand_ = false;
    bool fullScreen_ = false;
    bool focused_ = true;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the one finger followed; others are ignored
};

}  // namespace lk
