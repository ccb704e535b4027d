/*
 * Hands web addresses to SDL, remembering the latest one that passed the filter even when it fails
 * to open.
 */
#include "platform/sdl/sdl_browser.h"

#include <SDL.h>

#include <cstdio>

namespace lk {

bool SdlBrowser::open(const std::string& url) {
    if (!isWebAddress(url)) return false;
    lastOpened_ = url;
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "latchkey: cannot open %s (%s)\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace lk
