#include "shell/games_panel.h"

#include <string>

#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/mainclass.h"

namespace lk {

namespace {
// The list window in the panel's coordinates: entry centres from the first slot to the fourth.
constexpr double kWindowFirst = -174;
constexpr double kWindowLast = 312;
// What of the list shows, in the panel's coordinates: between the header and footer bands.
constexpr Rect kListWindow{-377, -244, 754, 648};
}  // namespace

void GamesPanel::onAttached() {
    fields().add("movePanVar", &movePanVar);
    Mainclass* shell = Mainclass::of(this);
    Clip* l = list();
    if (l) {
        l->setWindow(kListWindow);
        for (int n = 1; n <= kEntries; ++n) {
            Clip* entry = l->child("link" + std::to_string(n));
            if (!entry) continue;
            if (shell && !shell->settings().storeNames[static_cast<std::size_t>(n)].empty()) entry->setText(shell->settings().storeNames[static_cast<std::size_t>(n)]);
            entry->setButtonMode(true);
            entry->on(PointerType::Press, [this, n](const PointerEvent&) {
                playEffect(this, sfx::kShellButton);
                linkAddFun(n);
            }, "shell");
        }
        showEntriesAt(l->y());
    }
    if (Clip* up = child("up_mc")) {
        up->setButtonMode(true);
        up->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kShellButton);
            upFun();
        }, "shell");
        stage()->tweens().pulse(up, TweenProps{.scaleX = 1.2, .scaleY = 1.2}, 500, 200);
    }
    if (Clip* down = child("down_mc")) {
        down->setButtonMode(true);
        down->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kShellButton);
            downFun();
        }, "shell");
        stage()->tweens().pulse(down, TweenProps{.scaleX = 1.2, .scaleY = 1.2}, 500, 200);
        down->hide();
    }
    if (Clip* close = child("close_mc")) {
        close->setButtonMode(true);
        close->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kPanelClose);
            this->close();
        }, "shell");
    }
}

void GamesPanel::open() { stage()->tweens().to(this, TweenProps{.y = kOpenY}, kSlide); }
void GamesPanel::close() { stage()->tweens().to(this, TweenProps{.y = kClosedY}, kSlide); }

void GamesPanel::upFun() {
    Clip* l = list();
    if (!l) return;
    const double y = l->y();
    if (y > -1000 && !movePanVar) {
        if (Clip* down = child("down_mc")) down->show();
        movePanVar = true;
        showEntriesAt(y - kStep);
        stage()->tweens().to(l, TweenProps{.y = y - kStep}, kScroll, [this] { endPanFun(); });
    }
    if (y < -900) {
        if (Clip* up = child("up_mc")) up->hide();
        if (Clip* down = child("down_mc")) down->show();
    }
}

void GamesPanel::downFun() {
    Clip* l = list();
    if (!l) return;
    const double y = l->y();
    if (y < 1030 && !movePanVar) {
        if (Clip* up = child("up_mc")) up->show();
        movePanVar = true;
        showEntriesAt(y + kStep);
        stage()->tweens().to(l, TweenProps{.y = y + kStep}, kScroll, [this] { endPanFun(); });
    }
    if (y > 1000) {
        if (Clip* down = child("down_mc")) down->hide();
        if (Clip* up = child("up_mc")) up->show();
    }
}

void GamesPanel::endPanFun() {
    movePanVar = false;
    if (Clip* l = list()) showEntriesAt(l->y());
}

void GamesPanel::linkAddFun(int n) {
    Mainclass* shell = Mainclass::of(this);
    if (!shell || n < 1 || n > kEntries || !shell->services().browser) return;
    shell->services().browser->open(shell->settings().storePages[static_cast<std::size_t>(n)]);
}

void GamesPanel::showEntriesAt(double listY) {
    Clip* l = list();
    if (!l) return;
    // The list slides under the header and footer bands; entries beyond them are hidden so they
    // neither show past the panel nor take presses. During a scroll the entries that are in the
    // window at its start stay visible until they pass under a band.
    for (int n = 1; n <= kEntries; ++n) {
        Clip* entry = l->child("link" + std::to_string(n));
        if (!entry) continue;
        auto inWindow = [&](double y) {
            double centre = y + entry->y();
            return centre >= kWindowFirst - 1 && centre <= kWindowLast + 1;
        };
        entry->setVisible(inWindow(listY) || (movePanVar && inWindow(l->y())));
    }
}

}  // namespace lk
