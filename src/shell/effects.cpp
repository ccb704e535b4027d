/*
 * Passes a sound's name to the clip's shell, if there is one.
 */
#include "shell/effects.h"

#include "shell/mainclass.h"

namespace lk {

void playEffect(const Clip* anyClip, std::string_view name) {
    if (Mainclass* shell = Mainclass::of(anyClip)) shell->playEffect(name);
}

}  // namespace lk
