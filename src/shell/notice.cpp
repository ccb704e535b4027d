/*
 * Puts a heading and message into the shell's notice panel and shows it until OK hides it; no
 * queue is kept, so a second notice overwrites the first.
 */
#include "shell/notice.h"

#include "runtime/clip.h"
#include "shell/effects.h"

namespace lk {

void showNotice(Clip& shell, const NoticeText& text) {
    Clip* notice = shell.child("notice_mc");
    if (!notice) return;
    if (Clip* h = notice->child("heading_txt")) h->setText(text.heading);
    if (Clip* m = notice->child("message_txt")) m->setText(text.message);
    if (Clip* ok = notice->child("ok_btn")) {
        ok->setButtonMode(true);
        // The handler holds the panel weakly, so a click after it is gone does nothing.
        auto weak = notice->weak();
        ok->on(PointerType::Click, [weak](const PointerEvent&) {
            if (Clip* n = weak.get()) {
                n->hide();
                playEffect(n, sfx::kPanelClose);
            }
        }, "notice");
    }
    notice->show();
    playEffect(notice, sfx::kPanelOpen);
}

bool noticeShown(const Clip& shell) {
    const Clip* notice = shell.child("notice_mc");
    return notice && notice->visible();
}

}  // namespace lk
