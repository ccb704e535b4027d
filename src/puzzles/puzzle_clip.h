// Common ground of the puzzle clips: reaching the running level and the shell, the random source,
// and turning a set of child buttons on and off.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace lk {

class LevelHost;
class Random;

class PuzzleClip : public Clip {
protected:
    // The running level, found once (then held by a checked reference): null outside one.
    LevelHost* level() const;
    // The shell's interstitial request; nothing outside a shell.
    void interAdFun() const;
    // The shell's random source (the stage's when there is no shell); null when there is none.
    Random* random() const;

    // Makes a button pressable with `fn` on press, or takes that away again.
    static void enableButton(Clip* button, PointerHandler fn);
    static void disableButton(Clip* button);

private:
    mutable WeakRef<Clip> levelClip_;  // the level found, as a clip: its liveness
    mutable LevelHost* level_ = nullptr;
};

}  // namespace lk
