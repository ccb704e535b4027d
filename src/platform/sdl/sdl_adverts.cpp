/*
 * Plays the part of three advert services with one full-stage slot, showing_, shared by the
 * interstitial and the cached network; the banner has its own flag and never takes the slot. An
 * interstitial goes from load() through update(), which marks it ready after a delay, to show().
 * Both full-stage kinds go up through putUp() and come down through close(), which tells the
 * listener of the advert that was up. State is settled before a listener is called, because it may
 * call straight back in.
 */
#include "platform/sdl/sdl_adverts.h"

#include <algorithm>
#include <functional>

namespace lk {

namespace {

using namespace overlay_look;

// The listener may replace itself from inside its own callback; call a copy.
void notify(const std::function<void()>& callback) {
    if (auto copy = callback) copy();
}

// Adverts are not the game: a neutral grey look of their own, so nobody takes one for part of it.
constexpr Color kAdPaper{0xee, 0xf0, 0xf3, 255};
constexpr Color kAdFrame{0x7d, 0x85, 0x91, 255};
constexpr Color kAdSketch{0xcf, 0xd3, 0xd9, 255};
constexpr Color kAdText{0x2b, 0x2f, 0x36, 255};
constexpr Color kAdMuted{0x5a, 0x61, 0x6c, 255};
constexpr Color kAdBadge{0xf2, 0xc9, 0x4c, 255};
constexpr Color kCloseFill{0x2b, 0x2f, 0x36, 255};
constexpr Color kClosePressed{0x55, 0x5c, 0x66, 255};

// The size a banner is made for, scaled down to fit the strip the game keeps free for it.
constexpr double kBannerW = 728, kBannerH = 90;
constexpr double kBannerStripW = 700, kBannerStripH = 70;

void badge(Renderer& r, const Rect& box) {
    r.fillRect(box, kAdBadge, 6);
    label(r, "AD", box, box.h * 0.6, true, kAdText);
}

}  // namespace

DesktopAdverts::DesktopAdverts(bool enabled, bool drawn) : enabled_(enabled), drawn_(drawn) {}

Rect DesktopAdverts::bannerBox() {
    // The tighter of the two ratios wins, which keeps the banner's shape: 700/728 is 0.96 and
    // 70/90 is 0.78, so it comes out about 566 by 70.
    const double k = std::min(kBannerStripW / kBannerW, kBannerStripH / kBannerH);
    const double w = kBannerW * k, h = kBannerH * k;
    return {(kStageWidth - w) / 2, kStageHeight - h, w, h};
}

Rect DesktopAdverts::advertBox() { return {60, 40, kStageWidth - 120, kStageHeight - 80}; }

Rect DesktopAdverts::closeBox() {
    const Rect a = advertBox();
    constexpr double kSize = 110, kInset = 20;
    return {a.right() - kInset - kSize, a.y + kInset, kSize, kSize};
}

// ---- the services ----

void DesktopAdverts::Interstitial::load(const std::string& z) {
    ++loads;
    lastLoadZone = z;
    // With adverts off, pending stays false, so update() never completes the load. With them on, a
    // new load discards an advert already waiting and starts the delay afresh.
    if (!owner.enabled_) return;
    pending = true;
    ready = false;
    readyAt.reset();  // nextWake() brings the loop round at once to start the delay
}

void DesktopAdverts::Interstitial::show() {
    ++shows;
    // Like a real service: only a loaded advert can be shown, and only once.
    if (!owner.enabled_ || !ready || !owner.putUp(Showing::Interstitial)) return;
    // Cleared only after putUp() has accepted: a show refused because another advert is up leaves
    // the loaded one ready for later.
    ready = false;
    // Copied, so that a load for another zone while this advert is up does not change the zone
    // drawn on it.
    shownZone = lastLoadZone;
    notify(listener.opened);
    if (!owner.drawn_) owner.close();
}

void DesktopAdverts::Banner::showSmartBannerBottomCentre() {
    ++shows;
    if (!owner.enabled_ || shown) return;
    shown = true;
    if (owner.drawn_) owner.markDirty();
}

void DesktopAdverts::Cached::show() {
    ++asked;
    // No earlier cacheAdverts() is required here; only a taken slot or disabled adverts refuse the
    // show.
    if (!owner.enabled_ || !owner.putUp(Showing::Cached)) return;
    notify(listener.shown);
    if (!owner.drawn_) owner.close();
}

void DesktopAdverts::Cached::hide() {
    if (owner.showing_ == Showing::Cached) owner.close();
}

// ---- on screen ----

bool DesktopAdverts::putUp(Showing what) {
    if (showing_ != Showing::None) return false;
    showing_ = what;
    resetPointer();
    if (drawn_) markDirty();
    return true;
}

bool DesktopAdverts::close() {
    const Showing was = showing_;
    if (was == Showing::None) return false;
    // The slot is freed before the listener hears of it, so a closed or hidden callback can put up
    // the next advert at once. `was` keeps which listener to tell.
    showing_ = Showing::None;
    resetPointer();
    if (drawn_) markDirty();
    notify(was == Showing::Interstitial ? interstitial_.listener.closed : cached_.listener.hidden);
    return true;
}

bool DesktopAdverts::update(Ms nowMs) {
    now_ = std::max(now_, nowMs);
    Interstitial& i = interstitial_;
    if (!i.pending) return false;
    // Loaded and first updated at 1000, the advert is due at 1300: this call returns false, and
    // the first update at 1300 or later completes it.
    if (!i.readyAt) i.readyAt = now_ + kLoadDelayMs;
    if (now_ < *i.readyAt) return false;
    // The flags change before the callback, so a listener that calls show() finds the advert
    // ready, and one that calls load() again does not have its new request wiped.
    i.pending = false;
    i.readyAt.reset();
    i.ready = true;
    notify(i.listener.loaded);
    return true;
}

std::optional<Ms> DesktopAdverts::nextWake() const {
    if (!interstitial_.pending) return std::nullopt;
    return interstitial_.readyAt ? *interstitial_.readyAt : now_;
}

std::vector<Rect> DesktopAdverts::buttons() const {
    if (!active()) return {};
    // The close button is index 0, which press() and the pressed look in draw() both rely on. The
    // same box is drawn and offered for pressing, so the two cannot drift apart.
    return {closeBox()};
}

void DesktopAdverts::press(int index) {
    if (index == 0) close();
}

void DesktopAdverts::draw(Renderer& r) const {
    if (!enabled_ || !drawn_) return;
    // Drawn before the stage is dimmed, so a full-stage advert lies over the banner.
    if (banner_.shown) {
        const Rect b = bannerBox();
        r.fillRect(b, kAdPaper, 6);
        r.strokeRect(b, kAdFrame, 3, 6);
        const Rect mark{b.x + 14, b.y + (b.h - 34) / 2, 52, 34};
        badge(r, mark);
        label(r, "Advert placeholder \u2014 banner", {mark.right(), b.y, b.right() - mark.right(), b.h}, 24, false,
              kAdText);
    }
    if (showing_ == Showing::None) return;

    dimStage(r);
    const Rect a = advertBox();
    r.fillRect({a.x, a.y + 12, a.w, a.h}, kShadow, 18);
    r.fillRect(a, kAdPaper, 18);
    r.strokeRect(a, kAdFrame, 4, 18);
    // The usual sketch of a picture still to come: a frame with its diagonals.
    const Rect sketch{a.x + 90, a.y + 150, a.w - 180, a.h - 240};
    r.strokeRect(sketch, kAdSketch, 4, 0);
    r.line({sketch.x, sketch.y}, {sketch.right(), sketch.bottom()}, 4, kAdSketch);
    r.line({sketch.right(), sketch.y}, {sketch.x, sketch.bottom()}, 4, kAdSketch);
    badge(r, {a.x + 24, a.y + 24, 72, 44});

    const bool inter = showing_ == Showing::Interstitial;
    const std::string title =
        inter ? "Advert placeholder \u2014 interstitial" : "Advert placeholder \u2014 cached advert";
    const std::string detail = inter ? "zone " + interstitial_.shownZone
                                     : (cached_.publisherKey.empty() ? std::string("cached interstitial network")
                                                                     : "publisher key " + cached_.publisherKey);
    // Painted over the sketch so that its diagonals do not run through the text. The top is a
    // stage coordinate, not an offset from the advert box. The three text rows end 80, 120 and 236
    // units down, within the plate's 250.
    const Rect plate{a.x + 130, 300, a.w - 260, 250};
    r.fillRect(plate, kAdPaper, 12);
    label(r, title, {plate.x, plate.y + 10, plate.w, 70}, 44, true, kAdText);
    label(r, detail, {plate.x, plate.y + 84, plate.w, 36}, 24, false, kAdMuted);
    label(r, "A real advert would cover the game here.\nClose it with the button at the top right.",
          {plate.x, plate.y + 136, plate.w, 100}, 28, false, kAdText);

    const Rect c = closeBox();
    const bool down = pressedLook(0);
    r.fillEllipse(c, down ? kClosePressed : kCloseFill);
    // The cross: two bars, each a quarter turn from the other.
    const Point m = c.centre();
    constexpr double kArm = 26, kHalf = 5.5;
    // 0.70710678 is the cosine of 45 degrees. For s = 1, `along` is about (18.4, 18.4) and
    // `across` (-3.9, 3.9), at right angles, giving a bar 52 long and 11 wide; s = -1 mirrors it.
    // The corners are listed in order round the bar, since another order would make the outline
    // cross itself.
    for (double s : {1.0, -1.0}) {
        const Point along{kArm * 0.70710678, s * kArm * 0.70710678};
        const Point across{-s * kHalf * 0.70710678, kHalf * 0.70710678};
        r.fillPolygon({{m.x - along.x + across.x, m.y - along.y + across.y},
                       {m.x + along.x + across.x, m.y + along.y + across.y},
                       {m.x + along.x - across.x, m.y + along.y - across.y},
                       {m.x - along.x - across.x, m.y - along.y - across.y}},
                      kCream);
    }
}

}  // namespace lk
