#include "shell/level_resume.h"

#include <algorithm>
#include <cstdio>

#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

namespace {

bool anyPlaying(const Clip& c) {
    if (c.playing()) return true;
    for (const auto& ch : c.children())
        if (anyPlaying(*ch)) return true;
    return false;
}

// The snapshot without its clock: a change worth a write is one of the level's own state; the
// clock alone moves every second and is written with the next change, focus loss or close.
std::string body(LevelSnapshot s) {
    s.clock = 0;
    s.clockPhase = 0;
    return writeSnapshot(s);
}

}  // namespace

LevelResume::~LevelResume() = default;  // its poll's guard sees the shell gone and does nothing

void LevelResume::forget() {
    rest_.reset();
    owed_ = false;
    written_.clear();
    writtenBody_.clear();
    lastWrite_.reset();
    phase_.reset();
}

StateFile* LevelResume::file() const { return shell_.services().levelState; }

void LevelResume::levelBuilt(int n, Clip& level) {
    stopPolling();
    level_ = level.weak();
    n_ = n;
    forget();
    StateFile* f = file();
    auto* resumable = dynamic_cast<ResumableLevel*>(&level);
    if (!f || !resumable) {
        n_ = 0;
        return;
    }
    if (std::optional<std::string> text = f->read()) {
        std::string why;
        std::optional<LevelSnapshot> s = readSnapshot(*text, why);
        if (s && s->level != n) {
            f->remove();  // another door is entered: that level starts afresh when chosen again
        } else if (s && resumable->resumeFrom(*s, why)) {
            // The clock goes on from the larger of the two: what it had then, or a value a
            // completion of another level has recorded since.
            long long& clock = shell_.timeCount[static_cast<std::size_t>(n)];
            if (s->clock > clock) clock = s->clock;
            phase_ = {n, s->clockPhase};
            written_ = *text;
            writtenBody_ = body(*s);
        } else {
            std::fprintf(stderr, "latchkey: the kept level %d starts afresh: %s\n", n, why.c_str());
            f->setAside();
        }
    }
    Stage* stage = shell_.stage();
    if (!stage) return;
    // Guarded by the shell too, which owns this: a poll never outlives either.
    poll_ = stage->scheduler().every(kPoll, [this] { poll(); }, [w = level_, sh = shell_.weak()] {
        const Clip* l = w.get();
        return l && l->onStage() && sh.get();
    });
}

Ms LevelResume::firstTick(int n) {
    if (!phase_ || phase_->first != n) return Mainclass::kClockTick;
    const Ms first = phase_->second;
    phase_.reset();
    return first;
}

void LevelResume::stopPolling() {
    if (Stage* stage = shell_.stage()) {
        if (poll_) stage->scheduler().cancel(poll_);
        if (due_) stage->scheduler().cancel(due_);
    }
    poll_ = due_ = 0;
}

std::optional<LevelSnapshot> LevelResume::current() const {
    const Clip* level = level_.get();
    const auto* resumable = dynamic_cast<const ResumableLevel*>(level);
    if (!n_ || !level || !level->onStage() || !resumable) return std::nullopt;
    std::optional<LevelSnapshot> s = resumable->snapshot();
    if (!s) return std::nullopt;
    s->level = n_;
    const std::size_t at = static_cast<std::size_t>(n_);
    s->clock = shell_.timeCount[at];
    s->clockPhase = Mainclass::kClockTick;
    if (Stage* stage = shell_.stage())
        if (auto due = stage->scheduler().dueTime(shell_.tId[at]))
            s->clockPhase = std::clamp<Ms>(*due - stage->now(), 0, Mainclass::kClockTick);
    return s;
}

bool LevelResume::atRest() const {
    Stage* stage = shell_.stage();
    const Clip* level = level_.get();
    if (!stage || !level) return false;
    // The write this waits for is no step of the level's.
    const std::size_t own = due_ && stage->scheduler().pending(due_) ? 1 : 0;
    return stage->scheduler().oneShots() == own && !stage->tweens().anyFinite() && !anyPlaying(*level);
}

void LevelResume::levelChanged() {
    Stage* stage = shell_.stage();
    if (!n_ || !stage || (due_ && stage->scheduler().pending(due_))) return;
    // Right after the step that made the change, unless the last write is less than a second old.
    const Ms wait = lastWrite_ ? std::max<Ms>(0, *lastWrite_ + kPoll - stage->now()) : 0;
    due_ = stage->scheduler().after(wait, [this] {
        due_ = 0;
        writeIfChanged();
    }, [w = level_, sh = shell_.weak()] {
        const Clip* l = w.get();
        return l && l->onStage() && sh.get();
    });
}

void LevelResume::writeIfChanged() {
    if (!atRest()) {
        owed_ = true;  // the poll writes it once the level rests
        return;
    }
    std::optional<LevelSnapshot> s = current();
    if (!s) return;
    rest_ = s;
    if (owed_ || body(*s) != writtenBody_) write(*s);
}

void LevelResume::poll() {
    // What changed without a flag (a page, a selection) and what waited for the level to rest.
    if (!atRest()) return;
    std::optional<LevelSnapshot> s = current();
    if (!s) return;
    rest_ = s;
    if (owed_ || body(*s) != writtenBody_) levelChanged();
}

void LevelResume::write(const LevelSnapshot& s) {
    owed_ = false;
    if (Stage* stage = shell_.stage()) lastWrite_ = stage->now();
    StateFile* f = file();
    if (!f) return;
    std::string text = writeSnapshot(s);
    if (!f->write(text)) return;  // tried again with the next change
    written_ = std::move(text);
    writtenBody_ = body(s);
}

void LevelResume::keepNow() {
    if (!n_) return;
    if (atRest()) {
        if (std::optional<LevelSnapshot> s = current()) {
            rest_ = s;
            write(*s);
        }
        return;
    }
    // Mid-sequence the state is half played: the last rest is written, with the clock as it is
    // now, and the rest that follows is written as soon as the level reaches it.
    owed_ = true;
    if (!rest_) return;
    if (std::optional<LevelSnapshot> now = current()) {
        rest_->clock = now->clock;
        rest_->clockPhase = now->clockPhase;
    }
    write(*rest_);
    owed_ = true;
}

void LevelResume::discard() {
    if (!n_) return;
    stopPolling();
    n_ = 0;
    forget();
    if (StateFile* f = file()) f->remove();
}

}  // namespace lk
