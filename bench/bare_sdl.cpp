// A bare SDL program for comparison with the game: opens the video the way the headless game
// does (a hidden window, a 1280 x 810 ARGB picture, the software renderer; or SDL's OpenGL
// renderer with --gpu), clears it, presents it, optionally saves it as a PNG, and exits. Its run
// time and peak memory are the floor the game's start-up and memory are measured against.
//   latchkey_bare [--frames N] [--shot FILE] [--output WxH] [--gpu]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int frames = 1, w = 1280, h = 810;
    bool gpu = false;
    const char* shot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gpu") == 0) gpu = true;
        else if (i + 1 >= argc) break;
        else if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--shot") == 0) shot = argv[++i];
        else if (std::strcmp(argv[i], "--output") == 0 && std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return 2;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (gpu) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_HIDDEN | (gpu ? SDL_WINDOW_OPENGL : 0));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = !target ? nullptr
                      : gpu   ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)
                              : SDL_CreateSoftwareRenderer(target);
    if (!r) return 1;
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // A window's picture is undefined once presented: read before.
        if (gpu && shot && f == frames - 1)
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch);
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
