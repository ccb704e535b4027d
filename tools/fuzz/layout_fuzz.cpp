// libFuzzer target: the layout loader, then every class it accepted built as a clip and shown on
// each of its first frames. Bad data must be a std::runtime_error naming the fault; anything
// else (another exception, a crash, a hang) is a fault of the loader or the runtime.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "assets/layout_loader.h"
#include "runtime/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    lk::ClipLibrary library;
    try {
        library = lk::loadLayoutsFromString(text, "fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Building may still refuse what only the stage can judge (a child of a class nobody
    // defines); that too is a std::runtime_error.
    lk::Stage stage(&library);
    try {
        for (const auto& [name, def] : library.all()) {
            lk::Clip* clip = stage.root().addChild(stage.create(name));
            for (int f = 1; f <= std::min(clip->totalFrames(), 8); ++f) {
                clip->gotoAndStop(f);
                stage.settle();
                (void)clip->stageBounds();
            }
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
