// Common ground of the puzzle clips: reaching the running level and the shell, the random source,
// and turning a set of child buttons on and off.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "puzzles/puzzle_terms.h"
#include "runtime/clip.h"

namespace lk {

class LevelHost;
class Random;

class PuzzleClip : public Clip {
public:
    static constexpr double kShakeAmplitude = 8;  // stage units
    static constexpr Ms kShakeTime = 320;         // ms

protected:
    // The running level, found once (then held by a checked reference): null outside one.
    LevelHost* level() const;
    // The shell's interstitial request; nothing outside a shell.
    void interAdFun() const;
    // The level's source for this puzzle if it has one, else the shell's (the stage's when there
    // is no shell); null when there is none.
    Random* random() const;

    // The answer to a press: its own `sound` (the opening instead when it solved the puzzle); when
    // everything stood right but what the puzzle waits for was not yet done, the refusal too and
    // a short shake of the whole puzzle, so the player learns it waits for something.
    void answerPress(std::string_view sound, bool solved, bool waiting);
    // What a model asks before it lets a press solve the puzzle: whether `prerequisite` holds in
    // the running level. `waiting` is set when it was asked and did not hold.
    std::function<bool()> readyProbe(const Prerequisite& prerequisite, bool& waiting) const;

    // Makes a button pressable with `fn` on press, or takes that away again.
    static void enableButton(Clip* button, PointerHandler fn);
    static void disableButton(Clip* button);

private:
    mutable WeakRef<Clip> levelClip_;  // the level found, as a clip: its liveness
    mutable LevelHost* level_ = nullptr;
};

}  // namespace lk
