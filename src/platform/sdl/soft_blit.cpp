#include "platform/sdl/soft_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lk::soft {

namespace {

// What of a box lands on the target: inside the clip and the target, as [x0, x1) × [y0, y1).
struct Span {
    int x0, x1, y0, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Span landing(const Box& b, const Box& clip, const Pixels& dst) {
    return {std::max({b.x, clip.x, 0}), std::min({b.x + b.w, clip.x + clip.w, dst.w}), std::max({b.y, clip.y, 0}),
            std::min({b.y + b.h, clip.y + clip.h, dst.h})};
}

// x / 255 rounded to nearest, exact for every product of two bytes.
constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

constexpr std::uint32_t channel(std::uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Every byte of four pixels times m / 255.
inline __m128i fade4(__m128i s, __m128i m) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m));
    return _mm_packus_epi16(lo, hi);
}

// Four premultiplied pixels over four others.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    const __m128i pair = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));  // each pixel's 255 - alpha, twice
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pair, pair)));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pair, pair)));
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), s);
}
#endif

// One pixel as over() blends it, by the vector steps where there are some: the loops' odd
// pixels at the ends of rows and short stretches (an anti-aliased edge) go through here.
inline std::uint32_t over1(std::uint32_t s, std::uint32_t d, std::uint8_t alpha) {
#if defined(__SSE2__)
    __m128i v = _mm_cvtsi32_si128(int(s));
    if (alpha != 255) v = fade4(v, _mm_set1_epi16(alpha));
    return std::uint32_t(_mm_cvtsi128_si32(over4(v, _mm_cvtsi32_si128(int(d)))));
#else
    return over(s, d, alpha);
#endif
}

// n copies of one pixel, four a store.
inline void fill(std::uint32_t* d, std::uint32_t n, std::uint32_t v) {
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i v4 = _mm_set1_epi32(int(v));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), v4);
    }
    if (i + 4 <= n) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v4);
        i += 4;
    }
#endif
    for (; i < n; ++i) d[i] = v;
}

void blendRow(const std::uint32_t* s, std::uint32_t* d, int n, std::uint8_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(alpha);
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_and_si128(p, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;  // all clear
        if (alpha == 255) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xffff) {  // all solid
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), p);
                continue;
            }
        } else {
            p = fade4(p, m);
        }
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(p, q));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t a = s[i] >> 24;
        if (a == 255 && alpha == 255) d[i] = s[i];
        else if (a) d[i] = over1(s[i], d[i], alpha);
    }
}

// A stretch of one premultiplied colour over `d`: a fill when it is solid.
void fillRow(std::uint32_t v, std::uint32_t* d, int n, std::uint8_t alpha) {
    if (alpha == 255 && (v >> 24) == 255) {
        fill(d, std::uint32_t(n), v);
        return;
    }
    // Faded once; then each pixel is the colour over what lies under it.
    const std::uint32_t s = over(v, 0, alpha);
    if (s == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i s4 = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(s4, q));
    }
#endif
    for (; i < n; ++i) d[i] = over1(s, d[i], 255);
}

// A stretch's kind, in the top two bits of its first word; its length in the rest.
enum : std::uint32_t { kClear = 0, kFill = 1, kOwn = 2, kSolid = 3 };
constexpr std::uint32_t kLengthMask = (1u << 30) - 1;
// Shorter stretches of one colour are kept among the pixels around them: a stretch of its own
// costs two words and splits the pixels into two stretches.
constexpr int kMinFill = 4;

// Rows of a picture by number, `src.row` for pixels, decoded for runs (the last two kept: the
// bilinear stretch reads rows in pairs, moving down).
struct PixelRows {
    const Pixels& p;
    const std::uint32_t* operator()(int y) { return p.row(y); }
};
struct RunRows {
    const Runs& r;
    std::vector<std::uint32_t> buf[2];
    int at[2] = {-1, -1};
    int last = 0;
    explicit RunRows(const Runs& runs) : r(runs) {
        for (auto& b : buf) b.resize(std::size_t(runs.w()));
    }
    const std::uint32_t* operator()(int y) {
        for (int i = 0; i < 2; ++i)
            if (at[i] == y) {
                last = i;
                return buf[i].data();
            }
        last ^= 1;
        r.row(y, buf[last].data());
        at[last] = y;
        return buf[last].data();
    }
};

template <class Rows>
void stretch(Rows& rows, int srcW, int srcH, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha,
             bool opaque) {
    if (alpha == 0 || srcW <= 0 || srcH <= 0 || to.w <= 0 || to.h <= 0) return;
    const Span in = landing(to, clip, dst);
    if (in.empty()) return;
    const int x0 = in.x0, x1 = in.x1, y0 = in.y0, y1 = in.y1;
    // Where a target pixel's centre falls in the source, in 1/256 px: its two neighbours and
    // the weight of the second.
    struct Tap {
        int a, b;
        std::uint32_t f;
    };
    auto sample = [](int i, int size, int span) {
        const long long at = ((2LL * i + 1) * size * 256) / (2LL * span) - 128;
        const long long clamped = std::clamp<long long>(at, 0, (size - 1) * 256LL);
        const int a = int(clamped >> 8);
        return Tap{a, std::min(a + 1, size - 1), std::uint32_t(clamped & 255)};
    };
    std::vector<Tap> across(std::size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) across[std::size_t(x - x0)] = sample(x - to.x, srcW, to.w);
    // Two channels at once, each in 16 bits: (a * (256 - f) + b * f) / 256 per channel.
    auto mix = [](std::uint32_t p, std::uint32_t q, std::uint32_t f) {
        const std::uint32_t rb = (((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
        const std::uint32_t ag = ((((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f)) & 0xff00ff00u;
        return rb | ag;
    };
    const bool copy = opaque && alpha == 255;
    for (int y = y0; y < y1; ++y) {
        const Tap down = sample(y - to.y, srcH, to.h);
        const std::uint32_t* r0 = rows(down.a);
        const std::uint32_t* r1 = rows(down.b);
        std::uint32_t* d = dst.row(y) + x0;
        for (const Tap& t : across) {
            const std::uint32_t p = mix(mix(r0[t.a], r0[t.b], t.f), mix(r1[t.a], r1[t.b], t.f), down.f);
            if (copy) *d = p;
            else if (p >> 24) *d = over1(p, *d, alpha);
            ++d;
        }
    }
}

}  // namespace

std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint8_t alpha) {
    if (alpha != 255) {
        std::uint32_t f = 0;
        for (int k = 0; k < 4; ++k) f |= div255(channel(s, k) * alpha) << (8 * k);
        s = f;
    }
    const std::uint32_t inv = 255 - (s >> 24);
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= (channel(s, k) + div255(channel(d, k) * inv)) << (8 * k);
    return out;
}

std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t(a) << 24 | div255(std::uint32_t(r) * a) << 16 | div255(std::uint32_t(g) * a) << 8 |
           div255(std::uint32_t(b) * a);
}

void fill(const Pixels& dst, const Box& box, const Box& clip, std::uint32_t colour) {
    if ((colour >> 24) == 0) return;
    const Span in = landing(box, clip, dst);
    if (in.empty()) return;
    for (int y = in.y0; y < in.y1; ++y) fillRow(colour, dst.row(y) + in.x0, in.x1 - in.x0, 255);
}

void fromRgba(const Pixels& p) {
    for (int y = 0; y < p.h; ++y) {
        std::uint32_t* row = p.row(y);
        const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(row);
        for (int x = 0; x < p.w; ++x, b += 4)
            row[x] = std::uint32_t(b[3]) << 24 | std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2];
    }
}

void premultiply(const Pixels& p) {
    for (int y = 0; y < p.h; ++y) {
        std::uint32_t* row = p.row(y);
        for (int x = 0; x < p.w; ++x) {
            const std::uint32_t v = row[x], a = v >> 24;
            if (a == 255) continue;
            row[x] = a << 24 | div255(channel(v, 2) * a) << 16 | div255(channel(v, 1) * a) << 8 | div255(channel(v, 0) * a);
        }
    }
}

void draw(const Pixels& src, const Pixels& dst, int x, int y, const Box& clip, std::uint8_t alpha, bool opaque) {
    if (alpha == 0) return;
    const Span in = landing({x, y, src.w, src.h}, clip, dst);
    if (in.empty()) return;
    const int x0 = in.x0, x1 = in.x1, y0 = in.y0, y1 = in.y1;
    const int n = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* s = src.row(row - y) + (x0 - x);
        std::uint32_t* d = dst.row(row) + x0;
        if (opaque && alpha == 255) std::memcpy(d, s, std::size_t(n) * 4);
        else blendRow(s, d, n, alpha);
    }
}

void drawScaled(const Pixels& src, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha, bool opaque) {
    // A column or a row stretched along itself only (the middle of a nine-slice): each target
    // row is a fill, or the same source row, with nothing to interpolate.
    const bool column = src.w == 1 && (src.h == to.h || src.h == 1), row = src.h == 1 && src.w == to.w;
    if ((column || row) && alpha != 0) {
        const Span in = landing(to, clip, dst);
        for (int y = in.y0; y < in.y1 && !in.empty(); ++y) {
            std::uint32_t* d = dst.row(y) + in.x0;
            const int n = in.x1 - in.x0;
            if (column) fillRow(src.row(src.h == 1 ? 0 : y - to.y)[0], d, n, alpha);
            else if (opaque && alpha == 255) std::memcpy(d, src.row(0) + (in.x0 - to.x), std::size_t(n) * 4);
            else blendRow(src.row(0) + (in.x0 - to.x), d, n, alpha);
        }
        return;
    }
    PixelRows rows{src};
    stretch(rows, src.w, src.h, dst, to, clip, alpha, opaque);
}

namespace {

// One row's stretches, each handed over as its first word and the pixels it keeps.
template <class Put>
void stretches(const std::uint32_t* s, int w, Put&& put) {
    int pending = 0;  // where the pixels not yet put in a stretch begin
    auto own = [&](int end) {
        if (end <= pending) return;
        bool solid = true;
        for (int i = pending; i < end && solid; ++i) solid = (s[i] >> 24) == 255;
        put(std::uint32_t(end - pending) | (solid ? kSolid : kOwn) << 30, s + pending, end - pending);
    };
    for (int x = 0; x < w;) {
        const std::uint32_t v = s[x];
        int e = x + 1;
        while (e < w && s[e] == v) ++e;
        const bool clear = (v >> 24) == 0;
        if (clear || e - x >= kMinFill) {
            own(x);
            if (clear) put(std::uint32_t(e - x) | kClear << 30, s, 0);
            else put(std::uint32_t(e - x) | kFill << 30, s + x, 1);
            pending = e;
        }
        x = e;
    }
    own(w);
}

}  // namespace

RunsBuilder::RunsBuilder(int w, int h, std::size_t maxBytes) : maxWords_(maxBytes / 4) {
    if (w <= 0 || h <= 0 || std::uint32_t(w) > kLengthMask || std::size_t(h) + 1 > maxWords_) {
        over_ = true;
        return;
    }
    r_.w_ = w;
    r_.h_ = h;
    r_.rows_.reserve(std::size_t(h) + 1);
}

void RunsBuilder::reserve(std::size_t words) { r_.words_.reserve(words); }

bool RunsBuilder::add(const Pixels& rows) {
    if (over_ || rows.w != r_.w_ || done_ + rows.h > r_.h_) {
        over_ = true;
        return false;
    }
    for (int y = 0; y < rows.h; ++y) {
        r_.rows_.push_back(std::uint32_t(r_.words_.size()));
        stretches(rows.row(y), rows.w, [&](std::uint32_t head, const std::uint32_t* px, int n) {
            const std::uint32_t kind = head >> 30;
            if (kind == kClear) r_.opaque_ = false;
            else if (kind == kOwn || (kind == kFill && (*px >> 24) != 255)) r_.opaque_ = false;
            r_.words_.push_back(head);
            r_.words_.insert(r_.words_.end(), px, px + n);
        });
        if (r_.words_.size() + std::size_t(r_.h_) + 1 > maxWords_) {
            over_ = true;
            r_ = Runs{};
            return false;
        }
    }
    done_ += rows.h;
    return true;
}

Runs RunsBuilder::finish() {
    if (over_ || done_ != r_.h_) return Runs{};
    r_.rows_.push_back(std::uint32_t(r_.words_.size()));
    // Grown a band at a time, the runs may hold up to twice the room they take.
    if (r_.words_.capacity() > r_.words_.size() + r_.words_.size() / 8) r_.words_.shrink_to_fit();
    over_ = true;  // made once
    return std::move(r_);
}

Runs Runs::encode(const Pixels& p, std::size_t maxBytes) {
    RunsBuilder b(p.w, p.h, maxBytes);
    if (b.failed()) return Runs{};
    // Counted first, so that the runs are made at their size: a whole picture is being held
    // while they are made, and a growing vector would hold up to three times as much.
    const std::size_t maxWords = maxBytes / 4;
    std::size_t words = std::size_t(p.h) + 1;
    for (int y = 0; y < p.h && words <= maxWords; ++y)
        stretches(p.row(y), p.w, [&](std::uint32_t, const std::uint32_t*, int n) { words += 1 + std::size_t(n); });
    if (words > maxWords) return Runs{};
    b.reserve(words - (std::size_t(p.h) + 1));
    b.add(p);
    return b.finish();
}

void Runs::row(int y, std::uint32_t* out) const {
    const std::uint32_t* t = words_.data() + rows_[std::size_t(y)];
    const std::uint32_t* end = words_.data() + rows_[std::size_t(y) + 1];
    while (t < end) {
        const std::uint32_t n = *t & kLengthMask, kind = *t >> 30;
        ++t;
        if (kind == kClear) {
            fill(out, n, 0u);
        } else if (kind == kFill) {
            fill(out, n, *t++);
        } else {
            std::memcpy(out, t, std::size_t(n) * 4);
            t += n;
        }
        out += n;
    }
}

std::uint32_t Runs::at(int x, int y) const {
    const std::uint32_t* t = words_.data() + rows_[std::size_t(y)];
    const std::uint32_t* end = words_.data() + rows_[std::size_t(y) + 1];
    for (int from = 0; t < end;) {
        const int n = int(*t & kLengthMask);
        const std::uint32_t kind = *t >> 30;
        ++t;
        if (x < from + n) return kind == kClear ? 0u : kind == kFill ? *t : t[x - from];
        t += kind == kClear ? 0 : kind == kFill ? 1 : n;
        from += n;
    }
    return 0;
}

void draw(const Runs& src, const Pixels& dst, int x, int y, const Box& clip, std::uint8_t alpha) {
    if (alpha == 0 || src.empty()) return;
    const Span in = landing({x, y, src.w_, src.h_}, clip, dst);
    if (in.empty()) return;
    const int x0 = in.x0, x1 = in.x1, y0 = in.y0, y1 = in.y1;
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* t = src.words_.data() + src.rows_[std::size_t(row - y)];
        const std::uint32_t* end = src.words_.data() + src.rows_[std::size_t(row - y) + 1];
        std::uint32_t* d = dst.row(row);
        for (int at = x; t < end && at < x1;) {
            const int n = int(*t & kLengthMask);
            const std::uint32_t kind = *t >> 30;
            ++t;
            const int a = std::max(at, x0), b = std::min(at + n, x1);
            if (b > a) {
                if (kind == kFill) fillRow(*t, d + a, b - a, alpha);
                else if (kind == kSolid && alpha == 255) std::memcpy(d + a, t + (a - at), std::size_t(b - a) * 4);
                else if (kind != kClear) blendRow(t + (a - at), d + a, b - a, alpha);
            }
            if (kind == kFill) ++t;
            else if (kind != kClear) t += n;
            at += n;
        }
    }
}

void drawScaled(const Runs& src, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha) {
    if (src.empty()) return;
    RunRows rows(src);
    stretch(rows, src.w(), src.h(), dst, to, clip, alpha, src.opaque());
}

void drawScaled(const Runs& src, const Box& part, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha) {
    if (src.empty() || part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > src.w() ||
        part.y + part.h > src.h())
        return;
    if (part.w == 1 && part.h == to.h) {
        // A column stretched across (the edge of a wall over a margin): a fill a row.
        const Span in = landing(to, clip, dst);
        for (int y = in.y0; y < in.y1 && !in.empty(); ++y)
            fillRow(src.at(part.x, part.y + (y - to.y)), dst.row(y) + in.x0, in.x1 - in.x0, alpha);
        return;
    }
    // The part's rows, from the rows of the whole.
    struct PartRows {
        RunRows whole;
        int x0, y0;
        const std::uint32_t* operator()(int y) { return whole(y + y0) + x0; }
    } rows{RunRows(src), part.x, part.y};
    stretch(rows, part.w, part.h, dst, to, clip, alpha, src.opaque());
}

}  // namespace lk::soft
