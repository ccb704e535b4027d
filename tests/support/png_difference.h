// How many pixels two PNG files differ in: shots of the stage compared with each other.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace lk {

// The number of pixels that differ, and "" when both pictures read and are of one kind.
inline std::string pngDifference(const std::string& a, const std::string& b, long& pixels) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    std::string error;
    pixels = 0;
    if (!sa || !sb || sa->w != sb->w || sa->h != sb->h || sa->format->format != sb->format->format) {
        error = "pictures unreadable or of different kinds";
    } else {
        const int bpp = sa->format->BytesPerPixel;
        for (int y = 0; y < sa->h; ++y) {
            const auto* ra = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
            const auto* rb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
            for (int x = 0; x < sa->w * bpp; x += bpp) pixels += std::memcmp(ra + x, rb + x, std::size_t(bpp)) != 0;
        }
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return error;
}

}  // namespace lk
