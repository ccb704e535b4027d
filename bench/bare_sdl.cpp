// A bare SDL program for comparison with the game: opens the video the way the headless game
// does (a hidden window, a 1280 x 810 ARGB picture, the software renderer), clears it, presents
// it, optionally saves it as a PNG, and exits. Its run time and peak memory are the floor the
// game's start-up and memory are measured against.
//   latchkey_bare [--frames N] [--shot FILE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int frames = 1;
    const char* shot = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--shot") == 0) shot = argv[i + 1];
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1280, 810, SDL_WINDOW_HIDDEN);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 810, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) return 1;
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    int rc = 0;
    if (shot) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_RGB24, 0);
        rc = rgb && IMG_SavePNG(rgb, shot) == 0 ? 0 : 1;
        if (rgb) SDL_FreeSurface(rgb);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}
