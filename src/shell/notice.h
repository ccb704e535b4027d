// A short word from the shell to the player, over whatever screen shows: the notice panel
// `notice_mc` with a heading, a line or two and OK, which closes it.
#pragma once

namespace lk {

class Clip;

struct NoticeText {
    const char* heading;
    const char* message;  // lines split by '\n'
};

// Saving failed and progress waits in memory (shown once a run).
inline constexpr NoticeText kProgressNotKept{
    "Progress not saved",
    "Your progress could not be saved on this device.\nThe game will keep trying while it runs."};
// A level's data would not load: the player stays on the level select.
inline constexpr NoticeText kRoomNotOpened{
    "This room will not open",
    "Its files are damaged; the other rooms still open.\nReinstalling the game mends this one."};

// Shows `text` in the notice panel of `shell` (the root clip that holds `notice_mc`).
void showNotice(Clip& shell, const NoticeText& text);
bool noticeShown(const Clip& shell);

}  // namespace lk
