/*
 * Notes each screen request before passing it to the video object, so the getters report what was
 * asked for, not what was done.
 */
#include "platform/sdl/sdl_lifecycle.h"

#include "platform/sdl/sdl_video.h"

namespace lk {

void SdlLifecycle::keepAwake(bool on) {
    keepAwake_ = on;
    if (video_) video_->keepAwake(on);
}

void SdlLifecycle::setFullScreen(bool on) {
    fullScreen_ = on;
    if (video_ && !video_->windowedByChoice()) video_->setFullScreen(on);
}

std::string SdlLifecycle::processorArchitecture() const {
#if defined(__arm__) || defined(__aarch64__) || defined(_M_ARM) || defined(_M_ARM64)
    return "ARM";
#elif defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#else
    // Any other target is named by its pointer size alone.
    return sizeof(void*) == 8 ? "x86_64" : "x86";
#endif
}

}  // namespace lk
