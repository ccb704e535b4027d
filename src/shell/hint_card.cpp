/*
 * Shows one step's hint in three tiers, and stays hidden until open() is called. open() sets the
 * step and tier, more() raises the tier, and both go through showTier(), which refills the child
 * clips from that state.
 */
#include "shell/hint_card.h"

#include "shell/effects.h"

namespace lk {

namespace {
constexpr const char* kKey = "shell";
// Indexed by tier, which counts from 1, so the first entry is only a filler.
constexpr const char* kTierNames[HintCard::kTiers + 1] = {"", "Where to look", "What to do", "The answer"};
}  // namespace

void HintCard::onAttached() {
    hide();
    if (Clip* m = child("hint_more")) {
        m->setButtonMode(true);
        m->on(PointerType::Click, [this](const PointerEvent&) {
            more();
            playEffect(this, sfx::kShellButton);
        }, kKey);
    }
    if (Clip* c = child("hint_close")) {
        c->setButtonMode(true);
        c->on(PointerType::Click, [this](const PointerEvent&) {
            close();
            playEffect(this, sfx::kPanelClose);
        }, kKey);
    }
}

void HintCard::open(const HintStep* step, bool hinted) {
    hasStep_ = step != nullptr;
    hinted_ = hinted;
    // The step is copied, so the caller's pointer is not needed after this call.
    step_ = step ? *step : HintStep{};
    tier_ = 1;
    show();
    showTier();
}

void HintCard::more() {
    // A hidden card or one at the last tier ignores the request, which keeps tier_ within
    // kTierNames.
    if (!isOpen() || tier_ >= kTiers) return;
    ++tier_;
    showTier();
}

void HintCard::close() { hide(); }

std::string HintCard::text() const {
    if (!hasStep_) return hinted_ ? kNothingLeft : kNoHints;
    return tier_ == 1 ? step_.where : tier_ == 2 ? step_.what : step_.answer;
}

void HintCard::showTier() {
    // With nothing left to hint at there is one text and nothing more to reveal.
    const bool last = !hasStep_ || tier_ >= kTiers;
    if (Clip* t = child("hint_text")) t->setText(wrap(text(), kLineLength));
    if (Clip* h = child("hint_tier"))
        h->setText(hasStep_ ? std::string(kTierNames[tier_]) + " (" + std::to_string(tier_) + " of 3)"
                            : std::string(hinted_ ? "All done" : "Hints"));
    if (Clip* m = child("hint_more")) m->setVisible(!last);
}

// Runs of spaces count as one break. With length 5, "ab cd ef" becomes "ab cd" and "ef": the first
// two words fill 2 + 1 + 2 = 5, and a third would make 8.
std::string HintCard::wrap(std::string_view text, std::size_t length) {
    std::string out, line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        // Reached only when nothing but spaces was left.
        if (end == i) break;
        const std::string_view word = text.substr(i, end - i);
        if (!line.empty() && line.size() + 1 + word.size() > length) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        i = end;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace lk
