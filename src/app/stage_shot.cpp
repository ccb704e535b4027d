/*
 * Records the stage into a display list, from which a painter brings the canvas up to date. The
 * video output is built on first use together with the list and painter, so all three last from
 * frame to frame. Drawing and saving share the same painting step and differ in what follows it.
 */
#include "app/stage_shot.h"

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include "runtime/display_list.h"
#include "runtime/stage.h"

namespace lk {

struct StageShot::Impl {
    Impl(const std::string& root, const StageOutput& o)
        : video(SdlVideo::Options{SdlVideo::Mode::Headless, false, root, o.width, o.height, o.gpu, o.wholeShots}) {}
    SdlVideo video;
    DisplayList frame;
    Painter painter;
};

StageShot::StageShot(std::string assetsRoot, StageOutput output) : assetsRoot_(std::move(assetsRoot)), output_(output) {}
StageShot::~StageShot() = default;

void StageShot::ensure() {
    if (!impl_) impl_ = std::make_unique<Impl>(assetsRoot_, output_);
}

void StageShot::clearOnly() {
    ensure();
    impl_->video.beginFrame();
    impl_->video.renderer().clear(Color{0, 0, 0, 255});
    impl_->video.present();
    finish();
    // The clear went round the painter, so what it remembers of the last frame no longer holds.
    impl_->painter.invalidate();
}

void StageShot::finish() {
    // A GPU queues what it is given; reading a pixel back waits until all of it is drawn.
    if (!output_.gpu) return;
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // One ARGB8888 pixel takes 4 bytes, so a pitch of 4 fits `pixel` exactly.
    SDL_RenderReadPixels(impl_->video.sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

void StageShot::paint(const Stage& stage, bool full) {
    ensure();
    Renderer& target = impl_->video.renderer();
    impl_->video.beginFrame();
    // Without a kept canvas, painting only the changes would leave gaps.
    if (!impl_->video.sdlRenderer().beginCanvas()) impl_->painter.invalidate();
    impl_->frame.reset(&target);
    impl_->frame.clear(Color{0, 0, 0, 255});
    stage.render(impl_->frame);
    impl_->painter.paint(impl_->frame, target, full);
    impl_->video.sdlRenderer().showCanvas();
}

void StageShot::draw(const Stage& stage, bool full) {
    paint(stage, full);
    impl_->video.present();
    finish();
}

std::string StageShot::save(const Stage& stage, const std::string& file) {
    try {
        paint(stage, false);
        std::string error;
        // Taken before present(), after which SDL leaves the back buffer's contents undefined.
        if (!impl_->video.savePng(file, &error)) return error.empty() ? "cannot write " + file : error;
        impl_->video.present();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace lk
