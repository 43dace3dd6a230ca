#pragma once

#include <functional>
#include <string>

// The game's way to the host activity. Every function calls one static Java
// method of the host activity class (HostClassNames::kActivity) through the
// engine's Java bridge; a method the host lacks is skipped, giving false or
// -1. Holds no state but the draw of the rectangles' network, which the
// configuration's holder gives it. Main thread only.
class NativeManager {
public:
    // Where a rectangle is shown; passed to the host as an int.
    enum RectanglePlace {
        kRectanglePlaceTrap = 1, // trap layer; its network comes from the trap list
        kRectanglePlaceResult = 2,
        kRectanglePlaceNext = 3,
        kRectanglePlaceFinish = 4,
        kRectanglePlaceOther = 6, // screens without a rectangle
    };

    // What the game passes to setupRectangle, at launch and after every
    // configuration download. It is not a place: how the host reads it is
    // the host's own affair.
    static constexpr int kRectangleSetupArgument = 6;

    static void showBanner();
    static void hideBanner();
    // Initialises the FIVE plug-in, then asks the host to set up its rectangles.
    static void setupRectangle(int value);
    // Hides the banner, draws the serving network and shows its rectangle,
    // hiding the other networks' rectangles at that place.
    static void showRectangle(RectanglePlace place, float y);
    // showRectangle at the bottom position (y = 20).
    static void showRectangleBottom(RectanglePlace place);
    // Hides every network's rectangle at place, then shows the banner.
    static void hideRectangle(RectanglePlace place);
    // Hands text and image to the host's share sheet; completion runs at once
    // afterwards when set, and not at all when the host lacks the method.
    static void shareTwitter(const std::string& text, const std::string& imagePath,
                             const std::function<void()>& completion);
    static void openURL(const std::string& url);
    static void showMovieReward();
    static bool isReadyMovieReward();
    static void sendScreen(const std::string& screenName);
    static void showInterstitial();
    static bool canShowInterstitial();
    static void sendRetention(const std::string& eventName);
    static void sendRakutenEvent(const std::string& actionCode);
    static void openRakutenPortal();
    // Whether the host has a reward portal to open at all (a host without
    // advertising has none).
    static bool offersRakutenPortal();
    // Number of unclaimed reward-portal rewards; -1 when the host cannot tell.
    static int checkUnclaimeCount();
    // Always "jp".
    static std::string getLanguageCode();

    // The network that serves a rectangle at place: an AdNetworkCode, or -1
    // for none. The configuration weighs the networks, so AppInfo sets the
    // draw; until it does, no network serves.
    using RectangleNetworkDraw = int (*)(RectanglePlace place);
    static void setRectangleNetworkDraw(RectangleNetworkDraw draw);

    // One function per network and operation.
    static void _showBanner_AdMob();
    static void _hideBanner_AdMob();
    static void _setupRectangle(int value);
    static void _showRectangle_AdMob(int place, float y);
    static void _hideRectangle_AdMob(int place);
    // An ADG rectangle is never shown: these two do nothing.
    static void _showRectangle_ADG(int place, float y);
    static void _hideRectangle_ADG(int place);
};
