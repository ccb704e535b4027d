// libFuzzer target: the reader of a kept level. Any text either reads as a kept level of this
// version or is refused with a reason; what is read writes out and reads back to the same state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/level_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto s = lk::readSnapshot(text, why);
    if (!s) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    const auto again = lk::readSnapshot(lk::writeSnapshot(*s), why);
    if (!again || !(*again == *s)) __builtin_trap();
    return 0;
}
