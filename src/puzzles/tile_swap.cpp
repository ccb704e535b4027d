/*
 * Runs a puzzle of shuffled tiles that are swapped in pairs. Joining the stage deals the pieces
 * into the model, notes each tile's resting scale and wires the tiles as buttons. Each press goes
 * to the model, whose pieces are then shown again as tile frames. The winning press disables the
 * tiles and leaves the payoff to a delayed step.
 */
#include "puzzles/tile_swap.h"

#include <numeric>

#include "runtime/stage.h"

#include "room/level_host.h"
#include "shell/effects.h"

namespace lk {

TileSwap::TileSwap(const TileSwapDef& def) : def_(&def) {
    // The model is empty until startfun deals, so these fields fall back to false, 0 or an empty
    // string before that.
    fields().add("count", [this]() -> Value { return model_ && model_->count; });
    fields().add("st", [this]() -> Value { return static_cast<long long>(model_ ? model_->st : 0); });
    fields().add("cf1", [this]() -> Value { return static_cast<long long>(model_ ? model_->cf1 : 0); });
    fields().add("cf", [this]() -> Value { return static_cast<long long>(model_ ? model_->cf : 0); });
    fields().add("genarr", [this]() -> Value {
        std::string out;
        if (model_)
            for (int p : model_->genarr) out += (out.empty() ? "" : ",") + std::to_string(p);
        return out;
    });
    fields().add("solved", [this]() -> Value { return model_ && model_->solved(); });
}

Clip* TileSwap::tile(int n) const { return child("s" + std::to_string(n)); }

void TileSwap::onAttached() { startfun(); }

void TileSwap::startfun() {
    if (Random* rng = random()) {
        model_.emplace(TileSwapModel::deal(def_->target, *rng));
    } else {
        // No random source (a bare stage): deal in order rather than not at all.
        std::vector<int> order(def_->target.size());
        // Fills 1 to N, so four tiles are dealt 1, 2, 3, 4.
        std::iota(order.begin(), order.end(), 1);
        model_.emplace(def_->target, std::move(order));
    }
    restScale_.clear();
    for (int k = 1; k <= model_->tiles(); ++k) {
        Clip* t = tile(k);
        // A missing tile still gets an entry, which keeps tile k at index k - 1.
        restScale_.emplace_back(t ? t->scaleX() : 1.0, t ? t->scaleY() : 1.0);
        enableButton(t, [this](const PointerEvent& ev) { click_fun(ev); });
    }
    showPieces();
}

// No tile is marked while it waits for its partner: the pictures alone carry the puzzle.
void TileSwap::showPieces() {
    for (int k = 1; k <= model_->tiles(); ++k)
        if (Clip* t = tile(k)) t->gotoAndStop(model_->piece(k));
}

void TileSwap::click_fun(const PointerEvent& ev) {
    if (!model_ || !ev.currentTarget) return;
    const int k = numberAfter(ev.currentTarget->name(), "s");
    bool waiting = false;  // every piece in place, and what the puzzle waits for is not done
    // The model calls the probe during the press, so waiting is settled by the time answerPress
    // reads it.
    const bool solved = model_->press(k, readyProbe(def_->prerequisite, waiting));
    showPieces();
    pressIn(k);
    answerPress(sfx::kTile, solved, waiting);
    if (!solved) return;
    for (int n = 1; n <= model_->tiles(); ++n) disableButton(tile(n));
    after(kPayoffDelay, [this] { payoff(); });
    interAdFun();
}

void TileSwap::pressIn(int k) {
    Clip* t = tile(k);
    // numberAfter gives 0 for a name without a number, and the range test keeps that from indexing
    // before the first entry.
    if (!t || !stage() || k < 1 || k > static_cast<int>(restScale_.size())) return;
    // Plain names, not a structured binding: the web's compiler cannot capture one.
    const double rx = restScale_[static_cast<std::size_t>(k - 1)].first;
    const double ry = restScale_[static_cast<std::size_t>(k - 1)].second;
    Tweens& tweens = stage()->tweens();
    WeakRef<Clip> pressed = t->weak();
    // The dip starts from the resting scale, not the current one, so quick repeated presses cannot
    // shrink the tile further. A tile resting at 0.5 goes to 0.46 in 60 ms and back to 0.5 in 100
    // ms.
    tweens.to(t, TweenProps{.scaleX = rx * kPressScale, .scaleY = ry * kPressScale}, kPressIn,
              [&tweens, pressed, rx, ry] {
                  // The tile may be gone when the dip ends, so it is reached through the weak
                  // reference.
                  if (Clip* c = pressed.get()) tweens.to(c, TweenProps{.scaleX = rx, .scaleY = ry}, kPressOut);
              });
}

void TileSwap::payoff() {
    if (LevelHost* host = level()) def_->payoff.apply(*host);
}

}  // namespace lk
