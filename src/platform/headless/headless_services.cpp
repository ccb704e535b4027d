/*
 * Calls that have a listener update their own fields first and run it last, before returning, so a
 * callback already sees the new counts.
 */
#include "platform/headless/headless_services.h"

namespace lk {

namespace {
// The listener may replace itself from inside its own callback; call a copy.
void notify(const std::function<void()>& callback) {
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (auto copy = callback) copy();
}
}  // namespace

void HeadlessSound::playMusic(const std::string& asset, int loops) {
    // Set, not counted: two plays without stopAll() give musicPlaying() 1 but playCount() 2.
    playing_ = 1;
    ++playCount_;
    lastAsset_ = asset;
    lastLoops_ = loops;
}

bool HeadlessBrowser::open(const std::string& url) {
    if (!isWebAddress(url)) return false;
    lastOpened_ = url;
    ++opened_;
    return true;
}

void HeadlessInterstitial::load(const std::string& zone) {
    ++requests_;
    lastLoadZone_ = zone;
    notify(listener_.loaded);
}

void HeadlessInterstitial::show() {
    ++shows_;
    notify(listener_.opened);
}

void HeadlessCachedNetwork::show() {
    ++shows_;
    showing_ = true;
    notify(listener_.shown);
}

void HeadlessCachedNetwork::hide() {
    if (!showing_) return;
    // Cleared before the callback, so a hide() made from inside it returns at once instead of
    // recursing.
    showing_ = false;
    notify(listener_.hidden);
}

void HeadlessRating::prompt(const std::string& title, const std::string& message) {
    ++prompts_;
    open_ = true;
    lastTitle_ = title;
    lastMessage_ = message;
}

bool HeadlessRating::answer(const std::string& choice) {
    if (!open_) return false;
    // Any other word returns false and leaves the prompt open.
    if (choice == "now" || choice == "never") rated_ = true;
    else if (choice != "later") return false;
    open_ = false;
    return true;
}

// The pointers lead into this object, which must outlive the result.
Services HeadlessPlatform::services() {
    Services s;
    s.sound = &sound;
    s.store = &store;
    s.levelState = &levelState;
    s.browser = &browser;
    s.lifecycle = &lifecycle;
    s.random = &random;
    s.interstitial = &interstitial;
    s.banner = &banner;
    s.cached = &cached;
    s.rating = &rating;
    return s;
}

}  // namespace lk
