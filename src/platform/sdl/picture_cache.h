// Pictures made once and kept by (what, size): art by its path, text by its line and face,
// shapes by their look. Kept within a byte budget, least recently drawn first out; a picture
// undrawn for a while goes anyway. The budget comes from the output (see SdlRenderer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/sdl/picture_backend.h"

namespace lk {

class PictureCache {
public:
    enum class Kind { Art, Text, Shape };
    using Size = std::pair<int, int>;
    struct Entry {
        Picture pic;
        Size key;  // the size it was made for
        std::uint64_t lastUsed = 0;    // frame
        std::uint64_t lastUsedMs = 0;
    };

    PictureCache() = default;
    ~PictureCache() { clear(); }
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture of `key` at `size`, made by `make` (a Picture) when it is not kept; null when
    // it cannot be made. `mayDefer`: while a picture changes size frame after frame (a scale
    // tween), the nearest size kept stands in and the size it comes to rest at is made on the
    // next frame (see setDeferResizes).
    template <class MakeFn>
    const Entry* acquire(Kind kind, const std::string& key, Size size, bool mayDefer, MakeFn&& make) {
        if (const Entry* e = find(kind, key, size, mayDefer)) return e;
        return put(kind, key, size, make());
    }

    // The picture kept for `key` at `size`, if it is, without counting it as drawn.
    const Entry* peek(Kind kind, const std::string& key, Size size) const;

    // Once per drawn frame, with the clock: ages the pictures and drops those long undrawn.
    void beginFrame(std::uint64_t nowMs);
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    void setDeferResizes(bool on) { deferResizes_ = on; }
    // Drops the art not named in `keep` (a new scene: its pictures are about to be made).
    void keepArtOnly(const std::unordered_set<std::string>& keep);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const;
    int evicted() const { return evicted_; }

private:
    struct Family {
        std::map<Size, Entry> sizes;
        std::map<Size, std::uint64_t> deferred;  // sizes drawn from a neighbour, by frame asked
        std::uint64_t lastMade = 0;
    };
    using Families = std::unordered_map<std::string, Family>;

    const Entry* find(Kind kind, const std::string& key, Size size, bool mayDefer);
    const Entry* put(Kind kind, const std::string& key, Size size, Picture pic);
    Families& of(Kind k) { return families_[int(k)]; }
    void drop(Entry& e);
    // Drops every picture `doomed` picks, with the families it empties.
    template <class Pred>
    void dropWhere(Pred&& doomed);
    void enforceBudget();

    Families families_[3];
    std::size_t bytes_ = 0;
    std::size_t budget_ = std::size_t(24) << 20;
    std::uint64_t frame_ = 1;
    std::uint64_t nowMs_ = 0;
    bool deferResizes_ = false;
    int evicted_ = 0;
};

}  // namespace lk
