// Compares two folders of stage pictures pixel by pixel: for every PNG in the first, the file of
// the same name in the second. Prints one line per picture that differs (pixels off by more than
// the tolerance, and the largest difference of a channel) and exits 1 when any differs beyond it.
//   shot_diff DIR_A DIR_B [TOLERANCE]   (TOLERANCE: largest channel difference taken as equal, 0)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shot_diff DIR_A DIR_B [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(argv[1]))
        if (e.path().extension() == ".png") files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    int differ = 0, missing = 0, same = 0, worst = 0;
    for (const auto& name : files) {
        const std::string a = (fs::path(argv[1]) / name).string(), b = (fs::path(argv[2]) / name).string();
        SDL_Surface* sa = IMG_Load(a.c_str());
        SDL_Surface* sb = fs::exists(b) ? IMG_Load(b.c_str()) : nullptr;
        if (!sa || !sb) {
            std::printf("%s: missing or unreadable\n", name.c_str());
            ++missing;
        } else {
            SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
            if (ca->w != cb->w || ca->h != cb->h) {
                std::printf("%s: sizes differ\n", name.c_str());
                ++differ;
            } else {
                long off = 0;
                int largest = 0, x0 = ca->w, y0 = ca->h, x1 = -1, y1 = -1;
                for (int y = 0; y < ca->h; ++y) {
                    const auto* pa = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
                    const auto* pb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
                    for (int x = 0; x < ca->w; ++x) {
                        int d = 0;
                        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(pa[4 * x + k]) - int(pb[4 * x + k])));
                        largest = std::max(largest, d);
                        if (d > tolerance) {
                            ++off;
                            x0 = std::min(x0, x);
                            y0 = std::min(y0, y);
                            x1 = std::max(x1, x);
                            y1 = std::max(y1, y);
                        }
                    }
                }
                worst = std::max(worst, largest);
                if (off) {
                    std::printf("%s: %ld pixels differ, largest channel difference %d, within x %d..%d y %d..%d\n",
                                name.c_str(), off, largest, x0, x1, y0, y1);
                    ++differ;
                } else {
                    ++same;
                }
            }
            SDL_FreeSurface(ca);
            SDL_FreeSurface(cb);
        }
        if (sa) SDL_FreeSurface(sa);
        if (sb) SDL_FreeSurface(sb);
    }
    std::printf("%d pictures: %d within tolerance %d, %d differ, %d missing; largest difference anywhere %d\n",
                int(files.size()), same, tolerance, differ, missing, worst);
    return differ || missing || files.empty() ? 1 : 0;
}
