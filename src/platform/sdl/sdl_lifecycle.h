// The application's life on a real device: exit (a flag the game loop reads), keeping the
// screen awake, full screen and the processor's name.
#pragma once

#include <string>

#include "platform/services.h"

namespace lk {

class SdlVideo;

class SdlLifecycle : public Lifecycle {
public:
    // `video` may be null (no display: the requests are only remembered).
    explicit SdlLifecycle(SdlVideo* video = nullptr) : video_(video) {}

    void exit() override { exited_ = true; }
    bool exited() const override { return exited_; }
    void keepAwake(bool on) override;
    // A player who asked for a window keeps it: the game's own request for full screen yields.
    void setFullScreen(bool on) override;
    std::string processorArchitecture() const override;

    bool keptAwake() const { return keepAwake_; }
    bool fullScreenAsked() const { return fullScreen_; }

private:
    SdlVideo* video_;
    bool exited_ = false;
    bool keepAwake_ = false;
    bool fullScreen_ = false;
};

}  // namespace lk
