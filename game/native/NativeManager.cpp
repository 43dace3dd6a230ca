#include "game/native/NativeManager.h"

#include "engine/platform/JavaBridge.h"
#include "game/native/AdNetworkCode.h"
#include "game/native/HostClassNames.h"
#include "game/native/KwFiveManager.h"

#include <optional>
#include <variant>
#include <vector>

namespace {

// Calls a static method of the host activity; nullopt when the host lacks it.
std::optional<engine::JavaValue> callHost(const char* method, const char* signature,
                                          const std::vector<engine::JavaValue>& arguments = {}) {
    return engine::JavaBridge::getInstance().callStaticMethod(HostClassNames::kActivity, method, signature,
                                                              arguments);
}

NativeManager::RectangleNetworkDraw& rectangleNetworkDraw() {
    static NativeManager::RectangleNetworkDraw draw = nullptr;
    return draw;
}

bool callHostForBool(const char* method) {
    const auto result = callHost(method, "()Z");
    if (!result) return false;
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
    hideBanner();
    const RectangleNetworkDraw draw = rectangleNetworkDraw();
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
    KwFiveManager::hideFIVERectangle();
    _hideRectangle_AdMob(place);
    _hideRectangle_ADG(place);
    showBanner();
}

void NativeManager::shareTwitter(const std::string& text, const std::string& imagePath,
                                 const std::function<void()>& completion) {
    const auto result =
        callHost("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V", {text, imagePath});
    if (result && completion) completion();
}

void NativeManager::openURL(const std::string& url) { callHost("openURL", "(Ljava/lang/String;)V", {url}); }

void NativeManager::showMovieReward() { callHost("showMovieReward", "()V"); }

bool NativeManager::isReadyMovieReward() { return callHostForBool("isReadyMovieReward"); }

void NativeManager::sendScreen(const std::string& screenName) {
    callHost("sendScreen", "(Ljava/lang/String;)V", {screenName});
}

void NativeManager::showInterstitial() { callHost("showInterstitial", "()V"); }

bool NativeManager::canShowInterstitial() { return callHostForBool("canShowInterstitial"); }

void NativeManager::sendRetention(const std::string& eventName) {
    callHost("sendRetention", "(Ljava/lang/String;)V", {eventName});
}

void NativeManager::sendRakutenEvent(const std::string& actionCode) {
    callHost("sendRakutenEvent", "(Ljava/lang/String;)V", {actionCode});
}

void NativeManager::openRakutenPortal() { callHost("openRakutenPortal", "()V"); }

int NativeManager::checkUnclaimeCount() {
    const auto result = callHost("checkUnclaimeCount", "()I");
    if (!result) return -1;
    const int* value = std::get_if<int>(&*result);
    return value ? *value : -1;
}

std::string NativeManager::getLanguageCode() { return "jp"; }

void NativeManager::setRectangleNetworkDraw(RectangleNetworkDraw draw) { rectangleNetworkDraw() = draw; }

void NativeManager::_showBanner_AdMob() { callHost("showBanner", "()V"); }

void NativeManager::_hideBanner_AdMob() { callHost("hideBanner", "()V"); }

void NativeManager::_setupRectangle(int value) { callHost("setupRectangle", "(I)V", {value}); }

void NativeManager::_showRectangle_AdMob(int place, float y) {
    callHost("showRectangle", "(IF)V", {place, y});
}

void NativeManager::_hideRectangle_AdMob(int place) { callHost("hideRectangle", "(I)V", {place}); }

void NativeManager::_showRectangle_ADG(int, float) {}

void NativeManager::_hideRectangle_ADG(int) {}
