// Opens web addresses in the system's browser; only http and https addresses get through.
#pragma once

#include <string>

#include "platform/services.h"

namespace lk {

class SdlBrowser : public Browser {
public:
    // True when the system took the address. Anything that is not a web address is refused.
    bool open(const std::string& url) override;
    std::string lastOpened() const override { return lastOpened_; }

private:
    std::string lastOpened_;
};

}  // namespace lk
