#include "room/level_host.h"

#include "runtime/clip.h"
#include "shell/mainclass.h"

namespace lk {

LevelHost* LevelHost::of(const Clip* anyClip) {
    if (!anyClip) return nullptr;
    if (Mainclass* shell = Mainclass::of(anyClip))
        if (auto* host = dynamic_cast<LevelHost*>(shell->bgClip())) return host;
    // Without a shell (a clip tried out on its own) the nearest level above it answers.
    for (const Clip* c = anyClip; c; c = c->parent())
        if (auto* host = dynamic_cast<LevelHost*>(const_cast<Clip*>(c))) return host;
    return nullptr;
}

}  // namespace lk
