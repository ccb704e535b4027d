// The loading screen's counter: rises by one per displayed frame up to the loaded percentage and,
// once it shows 100 % with everything loaded, hands over to the shell for the title.
#pragma once

#include "runtime/clip.h"

namespace lk {

class PreloaderClass : public Clip {
public:
    static constexpr const char* kListener = "PreloaderClass";

    ~PreloaderClass() override;
    int counter() const { return counter_; }
    bool done() const { return done_; }

protected:
    void onAttached() override;

private:
    void frame();
    void show();

    int counter_ = 0;  // percent shown
    bool done_ = false;
};

}  // namespace lk
