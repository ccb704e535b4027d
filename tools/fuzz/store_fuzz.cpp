// libFuzzer target: the progress store's reader. Any text either reads as a store of finite
// numbers or is refused with nothing kept; what a store writes reads back to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, double> values;
    if (!lk::parseStore(text, values)) {
        if (!values.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [key, value] : values)
        if (!std::isfinite(value)) __builtin_trap();
    std::map<std::string, double> again;
    if (!lk::parseStore(lk::serialiseStore(values), again) || again != values) __builtin_trap();
    return 0;
}
