/*
 * Forwards the game's requests to static methods of the host activity and decides which ad network
 * serves a rectangle. Calls go through callHost, where a method the host lacks yields nullopt;
 * queries turn that into false or -1, and the other requests pass over it. Banner and rectangle
 * take turns: showRectangle hides the banner and hideRectangle shows it again. The network comes
 * from a function registered with setRectangleNetworkDraw.
 */
#include "game/native/NativeManager.h"

#include "engine/platform/HostMethods.h"
#include "engine/platform/JavaBridge.h"
#include "game/native/AdNetworkCode.h"
#include "game/native/HostClassNames.h"
#include "game/native/KwFiveManager.h"

#include <optional>
#include <variant>
#include <vector>

namespace {

using Methods = engine::HostMethods;

// Calls a static method of the host activity; nullopt when the host lacks it.
std::optional<engine::JavaValue> callHost(const engine::HostMethod& method,
                                          const std::vector<engine::JavaValue>& arguments = {}) {
    return engine::JavaBridge::getInstance().callStaticMethod(HostClassNames::kActivity, method.name,
                                                              method.signature, arguments);
}

// Returned by reference so that the setter can assign through it. It is null until then, and
// showRectangle finds no network.
NativeManager::RectangleNetworkDraw& rectangleNetworkDraw() {
    static NativeManager::RectangleNetworkDraw draw = nullptr;
    return draw;
}

bool callHostForBool(const engine::HostMethod& method) {
    const auto result = callHost(method);
    if (!result) return false;
    // get_if gives null when the host answered with another type, so a missing method, a wrong
    // type and a plain false all read as false.
    const bool* value = std::get_if<bool>(&*result);
    return value && *value;
}

} // namespace

void NativeManager::showBanner() { _showBanner_AdMob(); }

void NativeManager::hideBanner() { _hideBanner_AdMob(); }

void NativeManager::setupRectangle(int value) {
    KwFiveManager::setupFIVEAd();
    _setupRectangle(value);
}

void NativeManager::showRectangle(RectanglePlace place, float y) {
    // Done before the network is drawn, so the banner goes even when no network is found.
    hideBanner();
    const RectangleNetworkDraw draw = rectangleNetworkDraw();
    // Drawn anew at each call, so two shows in a row may get different networks. That is why each
    // case hides the other networks' rectangles before it shows its own.
    const int code = draw ? draw(place) : -1;
    switch (code) {
    case kAdNetworkAdMob:
        KwFiveManager::hideFIVERectangle();
        _hideRectangle_ADG(place);
        _showRectangle_AdMob(place, y);
        break;
    case kAdNetworkFive:
        _hideRectangle_AdMob(place);
        _hideRectangle_ADG(place);
        // y is not passed on: KwFiveManager works out the position from the place alone.
        KwFiveManager::showFIVERectangle(place);
        break;
    case kAdNetworkADG:
        KwFiveManager::hideFIVERectangle();
        _hideRectangle_AdMob(place);
        _showRectangle_ADG(place, y);
        break;
    default:
        // No network to serve it (no configuration): the banner stays hidden.
        break;
    }
}

void NativeManager::showRectangleBottom(RectanglePlace place) { showRectangle(place, 20.0f); }

void NativeManager::hideRectangle(RectanglePlace place) {
    // Which network was drawn is not remembered, so all are told to hide.
    KwFiveManager::hideFIVERectangle();
    _hideRectangle_AdMob(place);
    _hideRectangle_ADG(place);
    showBanner();
}

void NativeManager::shareTwitter(const std::string& text, const std::string& imagePath,
                                 const std::function<void()>& completion) {
    const auto result = callHost(Methods::kShareTwitter, {text, imagePath});
    // Runs as soon as the host call returns, which does not tell whether anything was shared. When
    // the host lacks the method, completion is not called at all.
    if (result && completion) completion();
}

void NativeManager::openURL(const std::string& url) { callHost(Methods::kOpenURL, {url}); }

// Only the request goes out here; the reward and the closing come back as events through
// NativeCallbacks.
void NativeManager::showMovieReward() { callHost(Methods::kShowMovieReward); }

bool NativeManager::isReadyMovieReward() { return callHostForBool(Methods::kIsReadyMovieReward); }

void NativeManager::sendScreen(const std::string& screenName) {
    callHost(Methods::kSendScreen, {screenName});
}

void NativeManager::showInterstitial() { callHost(Methods::kShowInterstitial); }

bool NativeManager::canShowInterstitial() { return callHostForBool(Methods::kCanShowInterstitial); }

void NativeManager::sendRetention(const std::string& eventName) {
    callHost(Methods::kSendRetention, {eventName});
}

void NativeManager::sendRakutenEvent(const std::string& actionCode) {
    callHost(Methods::kSendRakutenEvent, {actionCode});
}

void NativeManager::openRakutenPortal() { callHost(Methods::kOpenRakutenPortal); }

bool NativeManager::offersRakutenPortal() {
    // Looks the method up by name and signature without calling it, so asking does not open the
    // portal.
    return engine::JavaBridge::getInstance().hasStaticMethod(
        HostClassNames::kActivity, Methods::kOpenRakutenPortal.name, Methods::kOpenRakutenPortal.signature);
}

int NativeManager::checkUnclaimeCount() {
    const auto result = callHost(Methods::kCheckUnclaimeCount);
    if (!result) return -1;
    const int* value = std::get_if<int>(&*result);
    // -1 stands for no answer, from a missing method or a result that is no int, and so stays
    // distinct from a real count of 0.
    return value ? *value : -1;
}

std::string NativeManager::getLanguageCode() { return "jp"; }

// Replaces the earlier function; passing null takes showRectangle back to finding no network.
void NativeManager::setRectangleNetworkDraw(RectangleNetworkDraw draw) { rectangleNetworkDraw() = draw; }

void NativeManager::_showBanner_AdMob() { callHost(Methods::kShowBanner); }

void NativeManager::_hideBanner_AdMob() { callHost(Methods::kHideBanner); }

void NativeManager::_setupRectangle(int value) { callHost(Methods::kSetupRectangle, {value}); }

// The place reaches the host as a plain int, since showRectangle's enum value converts on the way
// in, followed by y.
void NativeManager::_showRectangle_AdMob(int place, float y) {
    callHost(Methods::kShowRectangle, {place, y});
}

void NativeManager::_hideRectangle_AdMob(int place) { callHost(Methods::kHideRectangle, {place}); }

void NativeManager::_showRectangle_ADG(int, float) {}

void NativeManager::_hideRectangle_ADG(int) {}
