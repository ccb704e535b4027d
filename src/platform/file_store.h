// The progress store kept as one JSON file of key -> number. Changes stay in memory until
// flush(), which replaces the file atomically; a damaged file is moved aside, never overwritten.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/services.h"

namespace lk {

class FileStore : public KeyValueStore {
public:
    // Loads `path` at once. A missing file gives an empty store; a damaged one gives an empty
    // store and is renamed to `<path>.corrupt-<n>`. A path that is not a regular file (a folder,
    // a pipe, a device) gives an empty store that never flushes and is left as it is.
    explicit FileStore(std::string path);

    std::optional<double> getNumber(const std::string& key) const override;
    // A value that is not finite cannot be kept in the file and is ignored.
    void setNumber(const std::string& key, double value) override;
    bool flush() override;
    std::optional<double> flushedNumber(const std::string& key) const override;

    const std::string& path() const { return path_; }
    // Where a damaged file found at load was moved to; empty if none was.
    const std::string& keptAside() const { return keptAside_; }

private:
    void load();
    bool keepAside();

    std::string path_;
    std::string keptAside_;
    // A damaged file that could not be moved aside, or a path that is no file, is never written.
    bool blocked_ = false;
    std::map<std::string, double> values_;
    std::map<std::string, double> flushed_;
};

}  // namespace lk
