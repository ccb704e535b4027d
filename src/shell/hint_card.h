// The hint card (layout class ShellHintCard): laid over the options panel by its walkthrough
// button when the build has no walkthrough address for the level. It shows one step's hint, a
// tier at a time: where to look, what to do there, the exact answer.
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"
#include "shell/hints.h"

namespace lk {

class HintCard : public Clip {
public:
    static constexpr const char* kClass = "ShellHintCard";
    static constexpr int kTiers = 3;
    // Characters on a line of the card's text: what the text box holds at its size with a margin
    // each side, wide letters included (the font test measures every level's hints against it).
    static constexpr std::size_t kLineLength = 36;
    static constexpr int kMaxLines = 5;
    static constexpr const char* kNothingLeft = "Nothing is left to find here. The way out is open.";
    static constexpr const char* kNoHints = "There are no hints for this room.";

    // Shows the card at tier 1 for `step`; with none, the closing words of a level whose steps
    // are all done (`hinted`), or word that the room has no hints.
    void open(const HintStep* step, bool hinted = true);
    void more();  // the next tier, up to the last
    void close();

    bool isOpen() const { return visible(); }
    int tier() const { return isOpen() ? tier_ : 0; }
    // The flag of the step the card points at, "none" when it points at none.
    std::string goal() const { return hasStep_ ? step_.done : std::string("none"); }
    // The text of the tier shown, as one line.
    std::string text() const;

    // `text` broken between words into lines of at most `length` characters (a longer word
    // stands on a line of its own).
    static std::string wrap(std::string_view text, std::size_t length);

protected:
    void onAttached() override;

private:
    void showTier();

    HintStep step_;
    bool hasStep_ = false;
    bool hinted_ = true;
    int tier_ = 1;
};

}  // namespace lk
