// The advert services on desktop: local stand-ins that show where and when an advert would
// appear — a labelled placeholder banner at the bottom centre and closable full-stage
// placeholders for interstitials and the cached network — and tell the game as a real network would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_overlay.h"
#include "platform/services.h"

namespace lk {

// Built with adverts (CMake option LATCHKEY_ADS) or without.
#ifdef LATCHKEY_ADS
inline constexpr bool kAdvertsBuiltIn = true;
#else
inline constexpr bool kAdvertsBuiltIn = false;
#endif

class DesktopAdverts : public SdlOverlay {
public:
    // An interstitial is ready this long after it was asked for.
    static constexpr Ms kLoadDelayMs = 300;

    // Without adverts every call is only counted: nothing is drawn, no load completes and no
    // advert is ever shown or reported.
    // Unseen (`drawn` false: the build carries stand-in advert identifiers, which no network
    // would serve), the adverts run and report as they do on screen, but no placeholder is ever
    // drawn or waits to be closed: an advert put up closes again at once.
    explicit DesktopAdverts(bool enabled = kAdvertsBuiltIn, bool drawn = true);
    DesktopAdverts(const DesktopAdverts&) = delete;
    DesktopAdverts& operator=(const DesktopAdverts&) = delete;

    InterstitialService& interstitial() { return interstitial_; }
    BannerService& banner() { return banner_; }
    CachedAdNetwork& cached() { return cached_; }

    bool enabled() const { return enabled_; }
    bool drawn() const { return drawn_; }

    enum class Showing { None, Interstitial, Cached };
    // The advert on screen; one at a time, a show while one is up is refused.
    Showing showing() const { return showing_; }
    bool active() const override { return showing_ != Showing::None; }
    // Completes a load once its delay has passed; the delay starts at the first update after load().
    bool update(Ms nowMs) override;
    void draw(Renderer& r) const override;
    std::optional<Ms> nextWake() const override;

    // Closes the advert on screen as its close button would; false when none is up.
    bool close();

    // What the game asked for.
    int interstitialShows() const { return interstitial_.shows; }
    int bannerShows() const { return banner_.shows; }
    const std::string& zone() const { return interstitial_.zone; }
    const std::string& lastLoadZone() const { return interstitial_.lastLoadZone; }
    bool interstitialLoaded() const { return interstitial_.ready; }
    const std::string& bannerUnit() const { return banner_.bannerUnit; }
    const std::string& interstitialUnit() const { return banner_.interstitialUnit; }
    const std::string& publisherKey() const { return cached_.publisherKey; }
    bool caching() const { return cached_.caching; }
    bool logLevelInfo() const { return cached_.logLevelInfo; }

    // Where things are drawn, in stage units.
    static Rect bannerBox();
    static Rect advertBox();
    static Rect closeBox();

protected:
    std::vector<Rect> buttons() const override;
    void press(int index) override;
    void back() override { close(); }

private:
    struct Interstitial : InterstitialService {
        explicit Interstitial(DesktopAdverts& o) : owner(o) {}
        void setZone(const std::string& z) override { zone = z; }
        void setListener(InterstitialListener l) override { listener = std::move(l); }
        void load(const std::string& zone) override;
        void show() override;
        int requests() const override { return loads; }

        DesktopAdverts& owner;
        InterstitialListener listener;
        std::string zone, lastLoadZone, shownZone;
        bool pending = false;           // a load is under way
        std::optional<Ms> readyAt;      // when it completes; set at the first update after load()
        bool ready = false;             // an advert is loaded and waits to be shown
        int loads = 0, shows = 0;
    };
    struct Banner : BannerService {
        explicit Banner(DesktopAdverts& o) : owner(o) {}
        void setUnitIds(const std::string& b, const std::string& i) override {
            bannerUnit = b;
            interstitialUnit = i;
        }
        void showSmartBannerBottomCentre() override;
        bool bannerShown() const override { return shown; }

        DesktopAdverts& owner;
        std::string bannerUnit, interstitialUnit;
        bool shown = false;
        int shows = 0;
    };
    struct Cached : CachedAdNetwork {
        explicit Cached(DesktopAdverts& o) : owner(o) {}
        void setLogLevelInfo() override { logLevelInfo = true; }
        void setPublisherKey(const std::string& key) override { publisherKey = key; }
        void cacheAdverts() override { caching = true; }
        void setListener(CachedAdListener l) override { listener = std::move(l); }
        void show() override;
        int shows() const override { return asked; }
        // Closes the network's own advert only.
        void hide() override;

        DesktopAdverts& owner;
        CachedAdListener listener;
        std::string publisherKey;
        bool logLevelInfo = false, caching = false;
        int asked = 0;
    };

    bool putUp(Showing what);

    bool enabled_;
    bool drawn_;
    Showing showing_ = Showing::None;
    Ms now_ = 0;  // as of the last update
    Interstitial interstitial_{*this};
    Banner banner_{*this};
    Cached cached_{*this};
};

}  // namespace lk
