// Where the monkey's commands go: one automation command out, its one reply line back. Either a
// game in this process behind the same front end the program uses, or the program itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lk {

class Channel {
public:
    virtual ~Channel() = default;
    // The reply to `line`; "" for a line that got none (blank lines, comments).
    virtual std::string send(const std::string& line) = 0;
};

// Opens a fresh game on the progress store `store` with the random source seeded by `seed`.
using ChannelFactory = std::function<std::unique_ptr<Channel>(const std::string& store, std::uint64_t seed)>;

// A headless game in this process, driven through lk::Automation.
ChannelFactory inProcessChannels();
// `program --automate --store STORE --seed SEED` in a child process, over pipes.
ChannelFactory processChannels(const std::string& program);

}  // namespace lk
