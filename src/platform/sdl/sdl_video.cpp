#include "platform/sdl/sdl_video.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/output_file.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/stage_fit.h"

namespace lk {

namespace {

constexpr int kStageW = 1280;
constexpr int kStageH = 810;

std::runtime_error sdlFailure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// An OpenGL that rasterises on the processor (no GPU, a virtual display) costs far more than
// SDL's own software renderer: every frame goes through its threads, and the window is pushed
// through GL again. Then the software renderer on the window's own framebuffer is better.
bool glOnProcessor(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software Rasterizer"));
}

}  // namespace

SdlVideo::SdlVideo(Options options) : options_(std::move(options)) {
    const bool headless = options_.mode == Mode::Headless;
    // The back key comes to us instead of closing the activity; the game asks before it quits.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // A mouse is a mouse: no touch events made up from it (touch-made mouse events are skipped
    // by translate, so each press arrives once either way).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
    // A browser reports a tap as touch and again as a mouse press: keep the touch alone.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);

    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a window opened later is a real one again
    if (initialised != 0) throw sdlFailure("SDL video");
    if (!headless) {
        // With no display SDL falls back to its invisible drivers; a window nobody can see is
        // worse than saying so, unless that driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
            !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("no display to open a window on");
        }
    }

    if (headless && options_.gpu) {
        const int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window_ = SDL_CreateWindow("Latchkey", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    } else if (headless) {
        // The picture is ours, so screenshots never depend on a window surface.
        const int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
        window_ = SDL_CreateWindow("Latchkey", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target_) sdl_ = SDL_CreateSoftwareRenderer(target_);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kStageW, kStageH};
        if (!options_.windowed) {
            // Full screen is a request a window manager may not be there to grant (a kiosk, a
            // bare X session): open the window over the whole screen anyway.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) place = screen;
        }
        window_ = SDL_CreateWindow("Latchkey", place.x, place.y, place.w, place.h, flags);
        if (window_) {
            SDL_SetWindowMinimumSize(window_, kStageW / 4, kStageH / 4);
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (sdl_ && glOnProcessor(sdl_)) {
                SDL_DestroyRenderer(sdl_);
                sdl_ = nullptr;
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
            if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        fullScreen_ = !options_.windowed;
    }
    if (!sdl_) {
        std::runtime_error failure = sdlFailure(window_ || headless ? "SDL renderer" : "SDL window");
        if (window_) SDL_DestroyWindow(window_);
        if (target_) SDL_FreeSurface(target_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw failure;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, options_.assetsRoot);
    if (target_) renderer_->setDirectTarget(target_);
    renderer_->setDeferResizes(!headless);
    if (!headless) {
        handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
}

SdlVideo::~SdlVideo() {
    renderer_.reset();  // its textures go before the renderer they belong to
    if (handCursor_) SDL_FreeCursor(handCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
    SDL_DestroyRenderer(sdl_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer& SdlVideo::renderer() { return *renderer_; }

void SdlVideo::beginFrame() { renderer_->beginFrame(); }

void SdlVideo::present() { SDL_RenderPresent(sdl_); }

bool SdlVideo::savePng(const std::string& path, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return fail("no picture to save");
    SDL_Surface* shot = nullptr;
    if (target_ && target_->w == w && target_->h == h) {
        // The picture is ours already: read it where it is, not through a copy of it.
        SDL_RenderFlush(sdl_);
        shot = SDL_CreateRGBSurfaceWithFormatFrom(target_->pixels, w, h, 32, target_->pitch, target_->format->format);
        if (!shot) return fail("out of memory");
    } else {
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return fail("out of memory");
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            return fail("cannot read the picture");
        }
    }
    if ((w != kStageW || h != kStageH) && !options_.wholeShots) {
        // The stage alone, without the margins round it, at its own size.
        const StageFit fit = StageFit::of(w, h);
        SDL_Rect area{fit.x, fit.y, fit.w, fit.h};
        SDL_Surface* stage = SDL_CreateRGBSurfaceWithFormat(0, kStageW, kStageH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!stage || SDL_SoftStretchLinear(shot, &area, stage, nullptr) != 0) {
            SDL_FreeSurface(shot);
            if (stage) SDL_FreeSurface(stage);
            return fail("cannot scale the picture");
        }
        SDL_FreeSurface(shot);
        shot = stage;
    }
    // The stage is opaque: leave whatever alpha the renderer kept out of the file. Its 32-bit
    // pixels are packed to 24 bits in place, row by row, and unpacked again once written: a
    // shot costs no second picture of the stage.
    const Uint32 f = shot->format->format;
    const bool inPlace = SDL_BYTEORDER == SDL_LIL_ENDIAN && !SDL_MUSTLOCK(shot) &&
                         (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
    SDL_Surface* rgb = nullptr;
    if (inPlace) {
        for (int y = 0; y < shot->h; ++y) {
            Uint8* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
            for (int x = 0; x < shot->w; ++x) {  // B G R A in memory, to R G B; never ahead of the read
                const Uint8 b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
                row[3 * x] = r;
                row[3 * x + 1] = g;
                row[3 * x + 2] = b;
            }
        }
        rgb = SDL_CreateRGBSurfaceWithFormatFrom(shot->pixels, shot->w, shot->h, 24, shot->pitch, SDL_PIXELFORMAT_RGB24);
    } else {
        rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
    }
    auto done = [&] {
        if (rgb) SDL_FreeSurface(rgb);
        rgb = nullptr;
        if (inPlace) {
            for (int y = 0; y < shot->h; ++y) {
                Uint8* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
                for (int x = shot->w; x-- > 0;) {  // back to front: never over what is still to be read
                    const Uint8 r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                    row[4 * x] = b;
                    row[4 * x + 1] = g;
                    row[4 * x + 2] = r;
                    row[4 * x + 3] = 255;
                }
            }
        }
        SDL_FreeSurface(shot);
    };
    if (!rgb) {
        done();
        return fail("cannot convert the picture");
    }
    std::string openError;
    int fd = openOutputFile(path, openError);
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !stream) ::close(fd);
    SDL_RWops* file = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
    if (!file) {
        if (stream) std::fclose(stream);
        done();
        if (error) *error = openError.empty() ? "cannot write " + path : openError;
        return false;
    }
    int rc = IMG_SavePNG_RW(rgb, file, 0);
    done();
    // Closing flushes: a full disk shows only there.
    if (SDL_RWclose(file) != 0) rc = -1;
    if (rc != 0) return fail(("cannot write " + path).c_str());
    return true;
}

void SdlVideo::setHandCursor(bool hand) {
    if (hand == hand_) return;
    hand_ = hand;
    SDL_Cursor* c = hand ? handCursor_ : arrowCursor_;
    if (c) SDL_SetCursor(c);
}

void SdlVideo::setFullScreen(bool on) {
    fullScreen_ = on;
    if (!window_ || options_.mode != Mode::Desktop) return;
    if (on) {
        // Cover the screen ourselves too, for when no window manager acts on the request.
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, kStageW, kStageH);
        SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED));
    }
}

void SdlVideo::keepAwake(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

Point SdlVideo::toStage(double windowX, double windowY) const {
    int w = kStageW, h = kStageH;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return {windowX, windowY};
    // Window units to output pixels (more of them on a high-density screen), then back through
    // the transform the picture was drawn with.
    int pw = w, ph = h;
    if (SDL_GetRendererOutputSize(sdl_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    return StageFit::of(pw, ph).toStage({windowX * pw / w, windowY * ph / h});
}

bool SdlVideo::focusChange(bool focused, InputEvent& out) {
    // Window focus and the mobile background notices both report this; pass on changes only.
    if (focused == focused_) return false;
    focused_ = focused;
    out.kind = focused ? InputEvent::FocusGained : InputEvent::FocusLost;
    return true;
}

bool SdlVideo::translate(const SDL_Event& ev, InputEvent& out) {
    out = InputEvent{};
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            Point p = toStage(ev.button.x, ev.button.y);
            out.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown : InputEvent::PointerUp;
            out.x = p.x;
            out.y = p.y;
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
            Point p = toStage(ev.motion.x, ev.motion.y);
            out.kind = InputEvent::PointerMove;
            out.x = p.x;
            out.y = p.y;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (ev.type == SDL_FINGERDOWN) {
                if (fingerDown_) return false;  // one pointer, like the mouse it stands for
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                out.kind = InputEvent::PointerDown;
            } else {
                if (!fingerDown_ || ev.tfinger.fingerId != finger_) return false;
                if (ev.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    out.kind = InputEvent::PointerUp;
                } else {
                    out.kind = InputEvent::PointerMove;
                }
            }
            {
                int w = kStageW, h = kStageH;
                if (window_) SDL_GetWindowSize(window_, &w, &h);
                const Point p = toStage(double(ev.tfinger.x) * w, double(ev.tfinger.y) * h);
                out.x = p.x;
                out.y = p.y;
            }
            return true;
        }
        case SDL_KEYDOWN:
            if (ev.key.repeat) return false;
            if (ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK || ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                out.kind = InputEvent::Back;
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: return focusChange(true, out);
                case SDL_WINDOWEVENT_FOCUS_LOST: return focusChange(false, out);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = InputEvent::Resized;
                    out.x = ev.window.data1;
                    out.y = ev.window.data2;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.kind = InputEvent::Resized;  // the picture must be drawn again
                    if (window_) {
                        int w = 0, h = 0;
                        SDL_GetWindowSize(window_, &w, &h);
                        out.x = w;
                        out.y = h;
                    }
                    return true;
                default: return false;
            }
        case SDL_APP_WILLENTERBACKGROUND: return focusChange(false, out);
        case SDL_APP_DIDENTERFOREGROUND: return focusChange(true, out);
        case SDL_RENDER_DEVICE_RESET:
            renderer_->releaseTextures();
            out.kind = InputEvent::Resized;
            return true;
        case SDL_RENDER_TARGETS_RESET: out.kind = InputEvent::Resized; return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.kind = InputEvent::Quit; return true;
        default: return false;
    }
}

bool SdlVideo::pollEvent(InputEvent& e) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (translate(ev, e)) return true;
    e = InputEvent{};
    return false;
}

bool SdlVideo::waitEvent(InputEvent& e, int timeoutMs) {
    if (timeoutMs < 0) {
        SDL_Event ev;
        while (SDL_WaitEvent(&ev))
            if (translate(ev, e)) return true;
        e = InputEvent{};
        return false;
    }
    const Uint64 deadline = SDL_GetTicks64() + Uint64(timeoutMs);
    for (;;) {
        if (pollEvent(e)) return true;
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) return false;
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, int(deadline - now)) && translate(ev, e)) return true;
        if (SDL_GetTicks64() >= deadline) {
            e = InputEvent{};
            return false;
        }
    }
}

}  // namespace lk
