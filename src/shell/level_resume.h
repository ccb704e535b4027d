// Keeps the level in play across runs: its state is written beside the progress store while it
// runs (on focus loss, on close, and after each step that changes a flag, at most once a second
// and only ever from a level at rest), handed back to the same door on the next start, and
// dropped when the level is left through the options panel, completed, or another door is
// entered.
#pragma once

#include <optional>
#include <utility>
#include <string>

#include "runtime/clip.h"
#include "shell/level_snapshot.h"

namespace lk {

class Mainclass;
class StateFile;

class LevelResume {
public:
    static constexpr Ms kPoll = 1000;  // ms: the least time between two writes, and between looks
                                       // for a change no flag told of

    explicit LevelResume(Mainclass& shell) : shell_(shell) {}
    ~LevelResume();

    // Door `n`'s level is built and not yet on the stage: a state kept of this door is checked
    // and handed to it (a damaged or foreign one is set aside); one of another door is dropped.
    void levelBuilt(int n, Clip& level);
    // Writes the level's state now (focus lost, the game closing). A level caught in a running
    // sequence is kept as it last rested, and kept again as soon as it rests.
    void keepNow();
    // A flag of the running level changed: the state is written after this step, or a second
    // after the last write if that is sooner; a level not at rest then is written once it rests.
    void levelChanged();
    // The level is left for good: its kept state is removed and nothing more is written.
    void discard();
    // The first tick of clock `n` when it starts: mid-second for a level taken up again.
    Ms firstTick(int n);

    // The state of the running level as it would be written now, or none (no level kept).
    std::optional<LevelSnapshot> current() const;
    // The same, only while the level is at rest (what a write now would keep as it is).
    std::optional<LevelSnapshot> restingState() const { return atRest() ? current() : std::nullopt; }
    // The text last written, empty before the first write.
    const std::string& lastWritten() const { return written_; }

private:
    StateFile* file() const;
    // Whether nothing of the level is under way: no step waiting, no slide, no clip playing.
    bool atRest() const;
    void poll();
    void writeIfChanged();
    void write(const LevelSnapshot& s);
    void stopPolling();
    void forget();  // what was kept and written of the last level

    Mainclass& shell_;
    WeakRef<Clip> level_;
    int n_ = 0;
    TimerId poll_ = 0;
    TimerId due_ = 0;                    // the write asked for by a change
    std::optional<Ms> lastWrite_;        // game clock
    std::optional<LevelSnapshot> rest_;  // the level as it last rested
    bool owed_ = false;                  // a write was asked for while the level was busy
    std::string written_;
    std::string writtenBody_;  // what was written, its clock left out
    std::optional<std::pair<int, Ms>> phase_;  // clock number, first tick of a level taken up
};

}  // namespace lk
