#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace lk {

namespace {

constexpr std::uint64_t kUnusedMs = 30000;  // a picture undrawn this long is dropped
constexpr std::uint64_t kSweepEveryMs = 1000;

}  // namespace

const PictureCache::Entry* PictureCache::find(Kind kind, const std::string& key, Size size, bool mayDefer) {
    Families& families = of(kind);
    auto fit = families.find(key);
    if (fit == families.end()) return nullptr;
    Family& fam = fit->second;
    if (auto it = fam.sizes.find(size); it != fam.sizes.end()) {
        it->second.lastUsed = frame_;
        it->second.lastUsedMs = nowMs_;
        return &it->second;
    }
    // Null sends acquire() to make the size. After a picture made in frame 10, other sizes can be
    // stood in for during frames 11 and 12; frame 13 makes one again, so a long tween is refreshed
    // on the way.
    if (!mayDefer || !deferResizes_ || fam.sizes.empty() || fam.lastMade + 2 < frame_) return nullptr;
    // Made a size of this lately and asked for another: it is probably being animated.
    auto d = fam.deferred.find(size);
    const bool heldStill = d != fam.deferred.end() && d->second + 1 == frame_;
    if (heldStill) return nullptr;
    Entry* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (auto& [k, e] : fam.sizes) {
        if (!e.pic.made()) continue;
        // Ratios are compared, so half and double size are about equally far: 99x49 against 199x99
        // gives ln 2 per axis, 1.39 in all. The added 1 keeps a zero side out of the division and
        // the logarithm.
        const double distance = std::abs(std::log((k.first + 1.0) / (size.first + 1.0))) +
                                std::abs(std::log((k.second + 1.0) / (size.second + 1.0)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &e;
        }
    }
    if (!best) return nullptr;
    fam.deferred[size] = frame_;
    best->lastUsed = frame_;
    best->lastUsedMs = nowMs_;
    return best;
}

const PictureCache::Entry* PictureCache::peek(Kind kind, const std::string& key, Size size) const {
    const Families& families = families_[int(kind)];
    auto fit = families.find(key);
    if (fit == families.end()) return nullptr;
    auto it = fit->second.sizes.find(size);
    return it == fit->second.sizes.end() || !it->second.pic.made() ? nullptr : &it->second;
}

const PictureCache::Entry* PictureCache::put(Kind kind, const std::string& key, Size size, Picture pic) {
    Family& fam = of(kind)[key];
    // Kept even when it could not be made, so that it is not tried again every frame.
    Entry& e = fam.sizes[size];
    drop(e);
    e.pic = std::move(pic);
    e.key = size;
    e.lastUsed = frame_;
    e.lastUsedMs = nowMs_;
    fam.lastMade = frame_;
    fam.deferred.erase(size);
    if (e.pic.made()) bytes_ += e.pic.bytes();
    // The new entry carries this frame's number, so the budget pass cannot pick it and the pointer
    // returned below stays valid.
    enforceBudget();
    return &e;
}

void PictureCache::drop(Entry& e) {
    if (!e.pic.made()) return;
    // The size is read before release() resets the picture; the min keeps the unsigned total from
    // wrapping below zero.
    bytes_ -= std::min(bytes_, e.pic.bytes());
    ++evicted_;
    e.pic.release();
}

template <class Pred>
void PictureCache::dropWhere(Pred&& doomed) {
    for (Families& families : families_) {
        for (auto fit = families.begin(); fit != families.end();) {
            Family& fam = fit->second;
            for (auto it = fam.sizes.begin(); it != fam.sizes.end();) {
                if (doomed(it->second)) {
                    drop(it->second);
                    it = fam.sizes.erase(it);
                } else {
                    ++it;
                }
            }
            std::erase_if(fam.deferred, [&](const auto& d) { return d.second + 2 < frame_; });
            if (fam.sizes.empty() && fam.deferred.empty()) fit = families.erase(fit);
            else ++fit;
        }
    }
}

void PictureCache::enforceBudget() {
    if (bytes_ <= budget_) return;
    // Least recently drawn first, down to four fifths of the budget; what this frame drew stays.
    std::vector<std::pair<std::uint64_t, const Entry*>> candidates;
    for (Families& families : families_)
        for (auto& [key, fam] : families)
            for (auto& [size, e] : fam.sizes)
                if (e.pic.made() && e.lastUsed < frame_) candidates.emplace_back(e.lastUsedMs, &e);
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<const Entry*> doomed;
    std::size_t left = bytes_;
    for (const auto& [age, e] : candidates) {
        // With the default 24 MiB this stops at 20132656 bytes, leaving room so that the next few
        // pictures do not each start another pass.
        if (left <= budget_ / 10 * 8) break;
        doomed.insert(e);
        left -= std::min(left, e->pic.bytes());
    }
    dropWhere([&](const Entry& e) { return doomed.count(&e) != 0; });
}

void PictureCache::beginFrame(std::uint64_t nowMs) {
    ++frame_;
    const bool sweepDue = nowMs >= nowMs_ + kSweepEveryMs;
    nowMs_ = nowMs;
    if (sweepDue) dropWhere([&](const Entry& e) { return e.lastUsedMs + kUnusedMs < nowMs_; });
}

void PictureCache::keepArtOnly(const std::unordered_set<std::string>& keep) {
    Families& art = of(Kind::Art);
    for (auto fit = art.begin(); fit != art.end();) {
        if (keep.count(fit->first)) {
            ++fit;
            continue;
        }
        // A Picture has no destructor that frees its texture or surfaces, so each one goes through
        // drop() before the family is erased.
        for (auto& [size, e] : fit->second.sizes) drop(e);
        fit = art.erase(fit);
    }
}

void PictureCache::clear() {
    for (Families& families : families_) {
        // Released without drop(), so clearing does not count as eviction.
        for (auto& [key, fam] : families)
            for (auto& [size, e] : fam.sizes) e.pic.release();
        families.clear();
    }
    bytes_ = 0;
}

std::size_t PictureCache::count() const {
    std::size_t n = 0;
    for (const Families& families : families_)
        for (const auto& [key, fam] : families)
            for (const auto& [size, e] : fam.sizes) n += e.pic.made() ? 1u : 0u;
    return n;
}

}  // namespace lk
