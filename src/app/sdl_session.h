// The game on SDL: its services, the advert and rating stand-ins drawn over the stage, and one
// turn of the loop at a time, so that a desktop loop that sleeps and a browser that calls back
// once a frame drive the same game the same way.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/sdl_video.h"
#include "runtime/stage.h"

namespace lk {

class Game;
struct InputEvent;

struct SdlSessionOptions {
    bool windowed = false;
    std::string storePath;
    std::string ratingPath;       // where the rating answer is kept
    std::optional<std::uint64_t> seed;
    bool adverts = true;          // false: the advert calls are only counted, nothing is shown
    // After every write of the progress store and every change of the kept level beside it.
    std::function<void()> afterFlush;
    // Whether those writes stopped reaching lasting storage after they were made (a browser's
    // copy of them failed): the store then counts as waiting to be written.
    std::function<bool()> copiesLost;
};

class SdlSession {
public:
    explicit SdlSession(SdlSessionOptions options);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // Moves the clock to now, then draws if anything changed and sets the cursor.
    void frame();
    // Passes one input event to the top-most overlay that takes it, else to the game.
    void dispatch(const InputEvent& ev);
    // How long the loop may sleep for an event before the next thing is due (ms; -1: until one).
    int sleepMs();
    bool exited() const;
    void stopSound();

    SdlVideo& video();
    Game& game();
    Ms now() const;

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

}  // namespace lk
