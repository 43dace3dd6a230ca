#pragma once

#include "engine/app/FrameOverlay.h"
#include "host/FrameRect.h"
#include "host/HostEventLog.h"
#include "host/HostSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class JavaBridge;
}

namespace host {

class HostOverlayView;

// The game's native callbacks that the host calls back into; wired by main.
struct GameCallbacks {
    std::function<void()> movieRewardSuccess; // safe from any thread
    std::function<void()> movieRewardClose;   // safe from any thread
    std::function<void()> rakutenPortalClose; // main thread only
    std::function<bool()> useOtherRectangleId;
};

enum class FullScreenView { None, Interstitial, Movie, Portal };

// Plays the part of the phone's host activity on a desktop: the banner, the
// rectangles, the interstitial, the rewarded movie and the reward portal, as
// views over the game in frame pixels, plus sharing, links, analytics and
// retention written to an event log. The views sit in the game's letterboxed
// viewport, as a phone of that shape would show them on its screen, and
// follow every change of the frame. Runs on the main thread; only the end of
// a rewarded movie is reported from a host thread, as on a phone.
class DesktopHost : public engine::FrameOverlay {
public:
    // frame: the frame the host's views take until a drawn frame tells its
    // size (the game's design size, as the program starts).
    DesktopHost(HostSettings settings, GameCallbacks callbacks, std::string writableDir, FrameSize frame);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every host method that the settings offer.
    void registerMethods(engine::JavaBridge& bridge, const std::string& activityClass,
                         const std::string& reachabilityClass);

    // A frame that the game fills whole (no letterbox bars).
    void setFrameSize(float width, float height);
    void update(double seconds);

    // A touch on the frame. Returns true when a host view took it: a
    // full-screen view takes every touch; a banner or rectangle its own area.
    bool touchBegan(float x, float y);
    bool touchEnded(float x, float y);
    // Whether a host view lies at a frame point (a full-screen view lies everywhere).
    bool covers(float x, float y) const;

    // The app loop's view of the host: the frame, frame time, touches, wheel and drawing.
    void frameChanged(const engine::FrameLayout& layout) override;
    void updateOverlay(double seconds) override;
    bool overlayTouch(engine::TouchPhase phase, float frameX, float frameY) override;
    bool overlayWheel(float frameX, float frameY) override;
    // A full-screen view takes every key; Escape closes it as its close button does.
    bool overlayKey(const engine::EventKeyboard& key) override;
    void drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) override;

    // The player closes the full-screen view (its close button).
    void closeFullScreenView();

    // What is on screen, for drawing and for tests.
    bool isBannerShown() const { return bannerShown_; }
    const std::map<int, float>& rectangles() const { return rectangles_; }
    FullScreenView fullScreenView() const { return view_; }
    double movieSecondsLeft() const { return movieLeft_; }
    const std::string& toast() const { return toast_; }

    // The game's viewport, where the phone's screen would be.
    FrameRect screenRect() const { return screen_; }
    FrameRect bannerRect() const;
    // yFromBottom: frame pixels above the screen's bottom edge.
    FrameRect rectangleRect(float yFromBottom) const;
    FrameRect closeButtonRect() const;
    float unit() const; // frame pixels per host unit (the screen is 320 units wide)

    // FIVE slots added by the plug-in's desktop side, by slot.
    struct FivePanel {
        FrameRect rect;
        std::string slotId;
    };
    void addFivePanel(const void* slot, const FrameRect& rect, const std::string& slotId);
    void removeFivePanel(const void* slot);
    const std::map<const void*, FivePanel>& fivePanels() const { return fivePanels_; }
    // This host while it lives, empty once it is gone: for what it hands out
    // that may outlive it (the FIVE slots a game keeps).
    std::weak_ptr<DesktopHost* const> handle() const { return handle_; }

    HostEventLog& log() { return log_; }
    const HostSettings& settings() const { return settings_; }
    int shareCount() const { return shareCount_; }

    // The host methods (also registered with the bridge).
    void showBanner();
    void hideBanner();
    void setupRectangle(int argument);
    void showRectangle(int place, float y);
    void hideRectangle(int place);
    void shareTwitter(const std::string& text, const std::string& imagePath);
    void openURL(const std::string& url);
    void showMovieReward();
    bool isReadyMovieReward() const;
    void sendScreen(const std::string& name);
    void showInterstitial();
    bool canShowInterstitial() const;
    void sendRetention(const std::string& name);
    void sendRakutenEvent(const std::string& actionCode);
    void openRakutenPortal();
    int checkUnclaimeCount();
    void checkNetwork();

    // Replaces the desktop's URL opener (tests record instead of opening).
    void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

private:
    static constexpr int kNoRectangle = -1;

    // The place of the rectangle at a frame point, or kNoRectangle.
    int rectangleAt(float x, float y) const;
    bool isBannerAt(float x, float y) const;
    void finishMovie(bool watchedToEnd);
    void joinMovieThread();
    void showToast(const std::string& text);

    HostSettings settings_;
    GameCallbacks callbacks_;
    std::string writableDir_;
    HostEventLog log_;
    std::function<void(const std::string&)> urlOpener_;

    FrameRect screen_;
    bool bannerShown_ = false;
    std::map<int, float> rectangles_;
    std::map<const void*, FivePanel> fivePanels_;
    FullScreenView view_ = FullScreenView::None;
    double clock_ = 0;
    double interstitialReadyAt_ = 0;
    double movieReadyAt_ = 0;
    double movieLeft_ = 0;
    std::string toast_;
    double toastLeft_ = 0;
    bool touchOnCloseButton_ = false;
    int shareCount_ = 0;
    std::thread movieThread_;
    std::unique_ptr<HostOverlayView> overlayView_;
    const std::shared_ptr<DesktopHost* const> handle_ = std::make_shared<DesktopHost* const>(this);
};

} // namespace host
