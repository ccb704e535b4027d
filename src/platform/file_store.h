// The progress store kept as one JSON file of key -> number. Changes stay in memory until
// flush(), which replaces the file atomically; a damaged file is moved aside, never overwritten.
// A flush that fails keeps its values pending in memory for the next try.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace lk {

// Reads the text of a store: true when it is one JSON object (a UTF-8 byte-order mark before it
// is allowed). `out` takes the keys whose values are finite numbers; any other value drops its
// key. On false `out` is empty.
bool parseStore(std::string_view text, std::map<std::string, double>& out);
// The text a flush writes for `values`; parseStore reads it back to the same values.
std::string serialiseStore(const std::map<std::string, double>& values);

// The path of the file `<store's name><suffix>` that goes beside the store at `storePath`, by the
// store's own rules: beside the file a symbolic link points to, and under the store's short
// stand-in name where the whole name would be too long for its folder. "" for no store.
std::string besideStoreFile(const std::string& storePath, const std::string& suffix);

class FileStore : public KeyValueStore {
public:
    // No progress comes near this; a larger file is damage.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Loads `path` at once. A missing file gives an empty store; a damaged one (or one larger
    // than kMaxFileBytes) gives an empty store and is renamed to `<path>.corrupt-<n>` (said on
    // stderr). A path that is not a regular file (a folder, a pipe, a device) gives an empty store
    // that never flushes and is left as it is. A symbolic link is followed: the file it points to
    // is read, kept aside and replaced, and the link stays. An empty path is nowhere: the values
    // live in memory only and every flush fails.
    explicit FileStore(std::string path);

    std::optional<double> getNumber(const std::string& key) const override;
    // A value that is not finite cannot be kept in the file and is ignored.
    void setNumber(const std::string& key, double value) override;
    // False, with the reason on stderr, when the file could not be replaced; the values then stay
    // pending. A file replaced keeps its permissions; folders made on the way are the user's
    // alone (0700).
    bool flush() override;
    bool pending() const override { return pending_; }
    std::optional<double> flushedNumber(const std::string& key) const override;

    const std::string& path() const { return path_; }
    // Where a damaged file found at load was moved to; empty if none was.
    const std::string& keptAside() const { return keptAside_; }

private:
    void load();
    bool keepAside();
    bool write(std::string& why);
    void clearLeftovers();

    std::string path_;
    std::string file_;  // path_ with symbolic links followed
    std::string keptAside_;
    // A damaged file that could not be moved aside, or a path that is no file, is never written.
    bool blocked_ = false;
    bool pending_ = false;
    std::string lastFailure_;  // said once, not again at every retry
    std::map<std::string, double> values_;
    std::map<std::string, double> flushed_;
};

}  // namespace lk
