/*
 * Draws the stage offscreen through a display list and a painter, built on first use and then
 * kept, so that later pictures need only the changes.
 */
#include "app/stage_shot.h"

#include "platform/sdl/sdl_video.h"
#include "runtime/display_list.h"
#include "runtime/stage.h"

namespace lk {

struct StageShot::Impl {
    explicit Impl(const std::string& root) : video(SdlVideo::Options{SdlVideo::Mode::Headless, false, root}) {}
    SdlVideo video;
    DisplayList frame;
    Painter painter;
};

StageShot::StageShot(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}
StageShot::~StageShot() = default;

// Building the video waits until here: a headless run that takes no picture does not set it up.
void StageShot::ensure() {
    if (!impl_) impl_ = std::make_unique<Impl>(assetsRoot_);
}

void StageShot::clearOnly() {
    ensure();
    impl_->video.beginFrame();
    impl_->video.renderer().clear(Color{0, 0, 0, 255});
    impl_->video.present();
    // The surface was cleared without the painter knowing, so its memory of the last picture no
    // longer holds.
    impl_->painter.invalidate();
}

void StageShot::paint(const Stage& stage, bool full) {
    ensure();
    Renderer& target = impl_->video.renderer();
    impl_->video.beginFrame();
    impl_->frame.reset(&target);
    impl_->frame.clear(Color{0, 0, 0, 255});
    stage.render(impl_->frame);
    impl_->painter.paint(impl_->frame, target, full);
}

void StageShot::draw(const Stage& stage, bool full) {
    paint(stage, full);
    impl_->video.present();
}

std::string StageShot::save(const Stage& stage, const std::string& file) {
    // Setting up the video or drawing may throw; the caller gets that as text too.
    try {
        paint(stage, false);
        std::string error;
        if (!impl_->video.savePng(file, &error)) return error.empty() ? "cannot write " + file : error;
        impl_->video.present();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace lk
