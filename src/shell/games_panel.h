// The more-games panel (layout class hhyhhhncopy2_1158): a scrolling list of 17 store pages of
// other games with two pulsing arrows and a close button. It slides in and out from below.
#pragma once

#include "runtime/clip.h"

namespace lk {

class GamesPanel : public Clip {
public:
    static constexpr const char* kClass = "hhyhhhncopy2_1158";
    static constexpr int kEntries = 17;
    static constexpr double kOpenY = 364;
    static constexpr double kClosedY = 1500;
    static constexpr double kStep = 162;  // list move per arrow press
    static constexpr Ms kSlide = 700;     // ms
    static constexpr Ms kScroll = 500;    // ms

    bool movePanVar = false;  // a scroll of the list is running

    void open();
    void close();
    void upFun();
    void downFun();
    void endPanFun();
    void linkAddFun(int n);

protected:
    void onAttached() override;

private:
    // Shows only the entries that sit inside the list window with the list at `listY`.
    void showEntriesAt(double listY);
    Clip* list() const { return child("clip_mc"); }
};

}  // namespace lk
