// The saved state of the level in play as a file beside the progress store, replaced whole on
// every write; one found unreadable is renamed aside (`<path>.corrupt-<n>`), never overwritten.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/services.h"

namespace lk {

class FileStateFile : public StateFile {
public:
    // A level's state is a few kilobytes; a larger file is damage.
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    // `afterChange` runs after every write and removal (the browser copies the folder to its
    // lasting storage then). Temporary files left by a writer that died are removed.
    explicit FileStateFile(std::string path, std::function<void()> afterChange = {});

    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    void remove() override;
    void setAside() override;

    const std::string& path() const { return path_; }
    // Where the last damaged file went; empty if none was set aside.
    const std::string& keptAside() const { return keptAside_; }

    // The state file that goes with a progress store file, beside it as the store's own files go
    // (through a symbolic link, under a short name where the whole one is too long). Nowhere when
    // the store is nowhere (no usable data folder): the level is then not kept either.
    static std::string besideStore(const std::string& storePath);

private:
    std::string path_;
    std::string lastFailure_;  // said once on stderr, not at every try
    std::function<void()> afterChange_;
    std::string keptAside_;
};

}  // namespace lk
