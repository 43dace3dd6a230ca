/*
 * Keeps one full-screen view at a time, plus banner, rectangles and toast, on a clock that
 * advances in update(). registerMethods() binds bridge calls to the public methods, which write to
 * the log and change this state. Touches and Escape end a view through closeFullScreenView(), a
 * movie that runs out through finishMovie(). View rectangles are computed from screen_ on demand,
 * so a new frame moves them without further work.
 */
#include "host/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/UrlOpener.h"
#include "host/HostOverlayView.h"
#include "host/HostViewModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace host {
namespace {

constexpr double kToastSeconds = 2.0;
constexpr float kScreenUnits = 320.0f; // the phone's screen is this many host units wide

// The three readers below never fail: a missing argument or one of another type gives "" or 0.
// Nothing is converted, so an int where a float is expected reads as 0.
std::string argString(const std::vector<engine::JavaValue>& args, size_t index) {
    if (index >= args.size()) return "";
    if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
    return "";
}

int argInt(const std::vector<engine::JavaValue>& args, size_t index) {
    if (index >= args.size()) return 0;
    if (const auto* value = std::get_if<int>(&args[index])) return *value;
    return 0;
}

float argFloat(const std::vector<engine::JavaValue>& args, size_t index) {
    if (index >= args.size()) return 0;
    if (const auto* value = std::get_if<float>(&args[index])) return *value;
    return 0;
}

std::string formatFloat(float value) {
    char buffer[32];
    // snprintf cuts a very large value to the buffer instead of overrunning it. 12.34 gives
    // "12.3".
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

} // namespace

// The log's path is built from the member, since the parameter has been moved from; writableDir_
// must therefore stay declared before log_. The file name is appended directly, so the directory
// has to end with its separator.
DesktopHost::DesktopHost(HostSettings settings, GameCallbacks callbacks, std::string writableDir,
                         FrameSize frame)
    : settings_(std::move(settings)), callbacks_(std::move(callbacks)), writableDir_(std::move(writableDir)),
      log_(writableDir_.empty() ? "" : writableDir_ + "host-log.jsonl"),
      urlOpener_([](const std::string& url) { engine::UrlOpener::open(url); }), screen_{0, 0, frame.width,
                                                                                        frame.height} {
    // clock_ starts at 0, so the first interstitial and the first movie also wait out their
    // warm-up.
    interstitialReadyAt_ = settings_.interstitialWarmupSeconds;
    movieReadyAt_ = settings_.movieWarmupSeconds;
}

// Destroying a std::thread that is still joinable ends the program, so the last movie report is
// waited for here.
DesktopHost::~DesktopHost() { joinMovieThread(); }

void DesktopHost::updateOverlay(double seconds) { update(seconds); }

bool DesktopHost::overlayTouch(engine::TouchPhase phase, float frameX, float frameY) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return touchBegan(frameX, frameY);
    case engine::TouchPhase::Ended:
        return touchEnded(frameX, frameY);
    // Nothing changes on these. A close-button press left over from a cancelled touch is cleared
    // by the next Began.
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Cancelled:
        return true;
    }
    return true;
}

bool DesktopHost::overlayWheel(float frameX, float frameY) { return covers(frameX, frameY); }

void DesktopHost::frameChanged(const engine::FrameLayout& layout) {
    const engine::Rect& viewport = layout.viewport;
    // Written as negated comparisons so that NaN is refused too. A zero width would make unit() 0
    // and shrink every view to nothing.
    if (!(viewport.size.width > 0) || !(viewport.size.height > 0)) {
        engine::Log::warning("host", "an empty viewport; the views keep their place");
        return;
    }
    screen_ = {viewport.origin.x, viewport.origin.y, viewport.size.width, viewport.size.height};
}

bool DesktopHost::overlayKey(const engine::EventKeyboard& key) {
    if (view_ == FullScreenView::None) return false;
    // Repeats are swallowed without closing, so an Escape held since before the view opened does
    // not shut it.
    if (key.getKeyCode() == engine::KeyCode::Escape && !key.isRepeat()) closeFullScreenView();
    return true;
}

void DesktopHost::drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) {
    // Made at the first draw, so a host that is never drawn creates none.
    if (!overlayView_) overlayView_ = std::make_unique<HostOverlayView>();
    overlayView_->draw(HostViewModel::of(*this), renderer, frameWidth, frameHeight);
}

// The registered bodies keep a plain pointer to this host, so it must outlive every call the
// bridge makes to them.
void DesktopHost::registerMethods(engine::JavaBridge& bridge, const std::string& activityClass,
                                  const std::string& reachabilityClass) {
    using Args = std::vector<engine::JavaValue>;
    using Methods = engine::HostMethods;
    const auto add = [&](const engine::HostMethod& method, engine::JavaBridge::Method body) {
        // A method that is switched off is not registered at all, rather than registered to do
        // nothing.
        if (!settings_.offers(method.name)) {
            engine::Log::info("host", std::string("the host lacks \"") + method.name + "\" (switched off)");
            return;
        }
        const bool activity = method.owner == engine::HostMethod::Owner::Activity;
        bridge.registerStaticMethod(activity ? activityClass : reachabilityClass, method.name,
                                    method.signature, std::move(body));
    };

    // Methods without a result answer with an empty JavaValue; the ones that ask something wrap
    // their bool or int.
    add(Methods::kShowBanner, [this](const Args&) {
        showBanner();
        return engine::JavaValue();
    });
    add(Methods::kHideBanner, [this](const Args&) {
        hideBanner();
        return engine::JavaValue();
    });
    add(Methods::kSetupRectangle, [this](const Args& a) {
        setupRectangle(argInt(a, 0));
        return engine::JavaValue();
    });
    // Place is read as int and y as float, so the method's signature must keep these types in this
    // order.
    add(Methods::kShowRectangle, [this](const Args& a) {
        showRectangle(argInt(a, 0), argFloat(a, 1));
        return engine::JavaValue();
    });
    add(Methods::kHideRectangle, [this](const Args& a) {
        hideRectangle(argInt(a, 0));
        return engine::JavaValue();
    });
    add(Methods::kShareTwitter, [this](const Args& a) {
        shareTwitter(argString(a, 0), argString(a, 1));
        return engine::JavaValue();
    });
    add(Methods::kOpenURL, [this](const Args& a) {
        openURL(argString(a, 0));
        return engine::JavaValue();
    });
    add(Methods::kShowMovieReward, [this](const Args&) {
        showMovieReward();
        return engine::JavaValue();
    });
    add(Methods::kIsReadyMovieReward,
        [this](const Args&) { return engine::JavaValue(isReadyMovieReward()); });
    add(Methods::kSendScreen, [this](const Args& a) {
        sendScreen(argString(a, 0));
        return engine::JavaValue();
    });
    add(Methods::kShowInterstitial, [this](const Args&) {
        showInterstitial();
        return engine::JavaValue();
    });
    add(Methods::kCanShowInterstitial,
        [this](const Args&) { return engine::JavaValue(canShowInterstitial()); });
    add(Methods::kSendRetention, [this](const Args& a) {
        sendRetention(argString(a, 0));
        return engine::JavaValue();
    });
    add(Methods::kSendRakutenEvent, [this](const Args& a) {
        sendRakutenEvent(argString(a, 0));
        return engine::JavaValue();
    });
    add(Methods::kOpenRakutenPortal, [this](const Args&) {
        openRakutenPortal();
        return engine::JavaValue();
    });
    add(Methods::kCheckUnclaimeCount,
        [this](const Args&) { return engine::JavaValue(checkUnclaimeCount()); });
    add(Methods::kCheckNetwork, [this](const Args&) {
        checkNetwork();
        return engine::JavaValue();
    });
}

void DesktopHost::setFrameSize(float width, float height) { screen_ = {0, 0, width, height}; }

void DesktopHost::update(double seconds) {
    clock_ += seconds;
    // Collects the report thread of a movie that ended in an earlier update. The join waits if its
    // callbacks are still running.
    if (movieThread_.joinable() && view_ != FullScreenView::Movie) joinMovieThread();
    if (toastLeft_ > 0) {
        toastLeft_ -= seconds;
        if (toastLeft_ <= 0) toast_.clear();
    }
    if (view_ == FullScreenView::Movie) {
        // A step longer than the rest counts as the end: 0.05 s left and a step of 0.1 s give 0,
        // and the movie finishes as watched.
        movieLeft_ = std::max(0.0, movieLeft_ - seconds);
        if (movieLeft_ <= 0) finishMovie(true);
    }
}

// A screen 640 pixels wide gives 2.
float DesktopHost::unit() const { return screen_.width / kScreenUnits; }

FrameRect DesktopHost::bannerRect() const {
    const float height = 50 * unit();
    // y grows downwards, so the bottom strip starts one height above the lower edge. A 640 x 1136
    // screen at the origin gives y 1036 and height 100.
    return {screen_.x, screen_.y + screen_.height - height, screen_.width, height};
}

FrameRect DesktopHost::rectangleRect(float yFromBottom) const {
    const float width = 300 * unit();
    const float height = 250 * unit();
    // Centred across the screen. On a 640 x 1136 screen with yFromBottom 100, the 600 x 500
    // rectangle lands at x 20, y 1136 - 100 - 500 = 536.
    return {screen_.x + (screen_.width - width) / 2, screen_.y + screen_.height - yFromBottom - height, width,
            height};
}

FrameRect DesktopHost::closeButtonRect() const {
    const float size = 36 * unit();
    // Size and margins scale together: at unit 2 the button is 72 wide and sits 24 from the top
    // and right edges.
    return {screen_.x + screen_.width - size - 12 * unit(), screen_.y + 12 * unit(), size, size};
}

bool DesktopHost::touchBegan(float x, float y) {
    if (view_ != FullScreenView::None) {
        // Only remembered here; touchEnded() closes the view if the finger is also lifted on the
        // button.
        touchOnCloseButton_ = closeButtonRect().contains(x, y);
        return true;
    }
    touchOnCloseButton_ = false;
    // Rectangles come before the banner, so where the two overlap the click is logged for the
    // rectangle.
    if (const int place = rectangleAt(x, y); place != kNoRectangle) {
        log_.record("adClick", {{"kind", "rectangle"}, {"place", std::to_string(place)}});
        return true;
    }
    if (isBannerAt(x, y)) {
        log_.record("adClick", {{"kind", "banner"}});
        return true;
    }
    return false;
}

int DesktopHost::rectangleAt(float x, float y) const {
    // The map runs in order of place, so of overlapping rectangles the lowest place wins.
    for (const auto& [place, rectangleY] : rectangles_) {
        if (rectangleRect(rectangleY).contains(x, y)) return place;
    }
    return kNoRectangle;
}

bool DesktopHost::isBannerAt(float x, float y) const { return bannerShown_ && bannerRect().contains(x, y); }

bool DesktopHost::covers(float x, float y) const {
    return view_ != FullScreenView::None || rectangleAt(x, y) != kNoRectangle || isBannerAt(x, y);
}

bool DesktopHost::touchEnded(float x, float y) {
    if (view_ == FullScreenView::None) return false;
    // Both press and release must hit the button. A touch that began before the view opened has
    // the flag false, so its release cannot close the view.
    if (touchOnCloseButton_ && closeButtonRect().contains(x, y)) closeFullScreenView();
    touchOnCloseButton_ = false;
    return true;
}

void DesktopHost::closeFullScreenView() {
    switch (view_) {
    case FullScreenView::None:
        return;
    case FullScreenView::Interstitial:
        view_ = FullScreenView::None;
        // Warm-up restarts when the view closes, not when it was shown: closed at 50 with a
        // warm-up of 30, the next is ready at 80.
        interstitialReadyAt_ = clock_ + settings_.interstitialWarmupSeconds;
        log_.record("interstitialClosed");
        return;
    case FullScreenView::Movie:
        finishMovie(false);
        return;
    case FullScreenView::Portal:
        // Cleared before the callback runs, so the game already finds no view open and may open
        // another.
        view_ = FullScreenView::None;
        log_.record("portalClosed");
        if (callbacks_.rakutenPortalClose) callbacks_.rakutenPortalClose();
        return;
    }
}

// Ends a movie either way: update() passes true when time runs out, closeFullScreenView() false
// when the player leaves early. Success is reported before close, and an early exit reports close
// alone.
void DesktopHost::finishMovie(bool watchedToEnd) {
    view_ = FullScreenView::None;
    movieLeft_ = 0;
    movieReadyAt_ = clock_ + settings_.movieWarmupSeconds;
    log_.record("movieFinished", {{"watched", watchedToEnd ? "true" : "false"}});
    // Assigning to a thread that is still joinable ends the program, so the previous report must
    // be finished first.
    joinMovieThread();
    // As on a phone, the ad network reports the end of a movie on its own
    // thread; where there is none to be had (a browser), from here.
    const auto report = [callbacks = callbacks_, watchedToEnd] {
        if (watchedToEnd && callbacks.movieRewardSuccess) callbacks.movieRewardSuccess();
        if (callbacks.movieRewardClose) callbacks.movieRewardClose();
    };
    try {
        // The thread gets its own copy of report, so the original can still run below when
        // starting fails.
        movieThread_ = std::thread(report);
    } catch (const std::system_error&) {
        report();
    }
}

void DesktopHost::joinMovieThread() {
    // Blocks the caller until the callbacks return. They must not wait for the main thread, or
    // neither would go on.
    if (movieThread_.joinable()) movieThread_.join();
}

void DesktopHost::showToast(const std::string& text) {
    // A new toast replaces the one showing and starts its time afresh.
    toast_ = text;
    toastLeft_ = kToastSeconds;
}

void DesktopHost::showBanner() {
    bannerShown_ = true;
    log_.record("showBanner");
}

void DesktopHost::hideBanner() {
    bannerShown_ = false;
    log_.record("hideBanner");
}

void DesktopHost::setupRectangle(int argument) {
    // An unset callback counts as false. The answer goes to the log and changes nothing else here.
    const bool other = callbacks_.useOtherRectangleId && callbacks_.useOtherRectangleId();
    log_.record("setupRectangle",
                {{"argument", std::to_string(argument)}, {"useOtherRectangleId", other ? "true" : "false"}});
}

void DesktopHost::showRectangle(int place, float y) {
    // Showing a place again moves its rectangle; there is one per place.
    rectangles_[place] = y;
    log_.record("showRectangle", {{"place", std::to_string(place)}, {"y", formatFloat(y)}});
}

void DesktopHost::hideRectangle(int place) {
    rectangles_.erase(place);
    log_.record("hideRectangle", {{"place", std::to_string(place)}});
}

void DesktopHost::shareTwitter(const std::string& text, const std::string& imagePath) {
    // Counts every attempt, even one that writes no file. The number also names the files.
    ++shareCount_;
    log_.record("shareTwitter", {{"text", text}, {"image", imagePath}});
    if (writableDir_.empty()) return;

    namespace fs = std::filesystem;
    const fs::path outbox = fs::path(writableDir_) / "outbox";
    std::error_code error;
    // The error is not looked at here: a directory that could not be made shows up as a text file
    // that fails to open.
    fs::create_directories(outbox, error);
    // Numbers start at 1 with each host, so a later run writes over the files of an earlier one.
    const std::string stem = "share-" + std::to_string(shareCount_);
    std::ofstream textFile(outbox / (stem + ".txt"));
    textFile << text << '\n';
    // Closed before the test, because a failed flush shows in the stream's state only afterwards.
    textFile.close();
    // Nothing shared, nothing said: the toast tells the player it went out.
    if (!textFile) {
        engine::Log::warning("host", "could not write the shared text into " + outbox.string());
        return;
    }
    // A path that names no regular file is passed over and the text is shared alone. An image that
    // exists but cannot be copied ends without a toast.
    if (!imagePath.empty() && fs::is_regular_file(imagePath, error)) {
        fs::copy_file(imagePath, outbox / (stem + ".png"), fs::copy_options::overwrite_existing, error);
        if (error) {
            engine::Log::warning("host", "could not copy the shared image: " + error.message());
            return;
        }
    }
    showToast("シェアしました");
}

void DesktopHost::openURL(const std::string& url) {
    log_.record("openURL", {{"url", url}});
    // An empty address is logged but never reaches the opener.
    if (url.empty()) return;
    urlOpener_(url);
}

void DesktopHost::showMovieReward() {
    log_.record("showMovieReward");
    // The request is logged even when refused. During warm-up or under another view nothing opens,
    // and no callback tells the game.
    if (view_ != FullScreenView::None || !isReadyMovieReward()) return;
    view_ = FullScreenView::Movie;
    movieLeft_ = settings_.movieSeconds;
}

bool DesktopHost::isReadyMovieReward() const {
    // clock_ moves only in update(), so warm-up passes in updated time, not in real time.
    return view_ == FullScreenView::None && clock_ >= movieReadyAt_;
}

void DesktopHost::sendScreen(const std::string& name) { log_.record("sendScreen", {{"name", name}}); }

void DesktopHost::showInterstitial() {
    log_.record("showInterstitial");
    // Refused silently, like the movie; closing the view starts the next warm-up.
    if (view_ != FullScreenView::None || !canShowInterstitial()) return;
    view_ = FullScreenView::Interstitial;
}

bool DesktopHost::canShowInterstitial() const {
    return view_ == FullScreenView::None && clock_ >= interstitialReadyAt_;
}

void DesktopHost::sendRetention(const std::string& name) { log_.record("sendRetention", {{"name", name}}); }

void DesktopHost::sendRakutenEvent(const std::string& actionCode) {
    log_.record("sendRakutenEvent", {{"actionCode", actionCode}});
}

void DesktopHost::openRakutenPortal() {
    log_.record("openRakutenPortal");
    // Needs no warm-up, just a screen free of other full-screen views.
    if (view_ != FullScreenView::None) return;
    view_ = FullScreenView::Portal;
}

int DesktopHost::checkUnclaimeCount() {
    log_.record("checkUnclaimeCount", {{"count", std::to_string(settings_.unclaimedCount)}});
    // A fixed number from the settings; asking does not use it up.
    return settings_.unclaimedCount;
}

void DesktopHost::checkNetwork() { log_.record("checkNetwork"); }

void DesktopHost::addFivePanel(const void* slot, const FrameRect& rect, const std::string& slotId) {
    // Adding the same slot again replaces its rectangle and id, so it never has two panels. The
    // address is just a key and is not followed.
    fivePanels_[slot] = FivePanel{rect, slotId};
    log_.record("fiveAdd", {{"slot", slotId},
                            {"x", std::to_string(static_cast<int>(rect.x))},
                            {"y", std::to_string(static_cast<int>(rect.y))}});
}

void DesktopHost::removeFivePanel(const void* slot) {
    // Logs only when a panel was there, so a slot removed by hand and then destroyed leaves one
    // record.
    if (fivePanels_.erase(slot) > 0) log_.record("fiveRemove");
}

} // namespace host
