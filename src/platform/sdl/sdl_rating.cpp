/*
 * Runs the rating dialog from prompt to recorded answer. prompt() opens it, SdlOverlay::handle()
 * turns a click into press(), and both that and the back key end in answer(), which closes the
 * dialog and records a final choice. Drawing and hit-testing both take their boxes from
 * buttonBox(), so what is seen is what can be pressed.
 */
#include "platform/sdl/sdl_rating.h"

namespace lk {

namespace {

using namespace overlay_look;

constexpr double kButtonW = 360, kButtonH = 96, kButtonGap = 22;
// Index i means the same button here, in kDefaultTexts and in buttonText(), so their orders must
// change together.
constexpr const char* kChoices[] = {"now", "later", "never"};
constexpr const char* kDefaultTexts[] = {"Rate Now", "Ask Me Later", "Don't ask again"};

}  // namespace

DesktopRating::DesktopRating(std::string answerPath) {
    if (answerPath.empty()) return;
    store_.emplace(std::move(answerPath));
    rated_ = store_->getNumber(kRatedKey) == 1.0;
}

void DesktopRating::prompt(const std::string& title, const std::string& message) {
    ++prompts_;
    title_ = title;
    message_ = message;
    // A dialog that is merely retitled keeps a press in progress.
    if (!open_) resetPointer();
    open_ = true;
    markDirty();
}

bool DesktopRating::answer(const std::string& choice) {
    if (!open_) return false;
    if (choice == "now" || choice == "never") {
        // Both choices set the same flag, so ratedThisVersion() is also true after "never".
        rated_ = true;
        if (store_) {
            store_->setNumber(kRatedKey, 1);
            saved_ = store_->flush();
        }
    } else if (choice != "later") {
        return false;
    }
    open_ = false;
    resetPointer();
    markDirty();
    return true;
}

Rect DesktopRating::panelBox() { return {40, 190, kStageWidth - 80, 430}; }

Rect DesktopRating::buttonBox(int index) {
    const Rect p = panelBox();
    const double row = 3 * kButtonW + 2 * kButtonGap;
    // The row is 1124 units wide (3 * 360 + 2 * 22) and centred; each button starts 382 after the
    // one before, at y = 620 - 40 - 96 = 484.
    return {(kStageWidth - row) / 2 + index * (kButtonW + kButtonGap), p.bottom() - 40 - kButtonH, kButtonW, kButtonH};
}

std::vector<Rect> DesktopRating::buttons() const {
    if (!open_) return {};
    return {buttonBox(0), buttonBox(1), buttonBox(2)};
}

void DesktopRating::press(int index) {
    if (index >= 0 && index < 3) answer(kChoices[index]);
}

std::string DesktopRating::buttonText(int index) const {
    const std::string& given = index == 0 ? config_.rateButton : index == 1 ? config_.laterButton : config_.neverButton;
    return given.empty() ? kDefaultTexts[index] : given;
}

void DesktopRating::draw(Renderer& r) const {
    if (!open_) return;
    dimStage(r);
    const Rect p = panelBox();
    r.fillRect({p.x, p.y + 12, p.w, p.h}, kShadow, 28);
    r.fillRect(p, kDeepPanel, 28);
    r.strokeRect(p, kBrass, 6, 28);
    const Rect header{p.x + 12, p.y + 12, p.w - 24, 90};
    r.fillRect(header, kPanel, 20);
    label(r, title_, header, 44, true, kCream);
    label(r, message_, {p.x + 40, header.bottom() + 16, p.w - 80, 100}, 32, false, kCream);
    for (int i = 0; i < 3; ++i) textButton(r, buttonBox(i), buttonText(i), i == 0, pressedLook(i));
}

}  // namespace lk
