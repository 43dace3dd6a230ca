#pragma once

#include <array>

namespace engine {

// A static method of the host that the game calls through the JavaBridge.
struct HostMethod {
    // Which of the host's classes carries it.
    enum class Owner { Activity, Reachability };

    const char* name;
    const char* signature; // JNI, as JavaBridge reads it
    Owner owner = Owner::Activity;
};

// The host's methods, named once for the game that calls them and the host
// that registers them.
struct HostMethods {
    static constexpr HostMethod kShowBanner{"showBanner", "()V"};
    static constexpr HostMethod kHideBanner{"hideBanner", "()V"};
    static constexpr HostMethod kSetupRectangle{"setupRectangle", "(I)V"};
    static constexpr HostMethod kShowRectangle{"showRectangle", "(IF)V"};
    static constexpr HostMethod kHideRectangle{"hideRectangle", "(I)V"};
    static constexpr HostMethod kShareTwitter{"shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V"};
    static constexpr HostMethod kOpenURL{"openURL", "(Ljava/lang/String;)V"};
    static constexpr HostMethod kShowMovieReward{"showMovieReward", "()V"};
    static constexpr HostMethod kIsReadyMovieReward{"isReadyMovieReward", "()Z"};
    static constexpr HostMethod kSendScreen{"sendScreen", "(Ljava/lang/String;)V"};
    static constexpr HostMethod kShowInterstitial{"showInterstitial", "()V"};
    static constexpr HostMethod kCanShowInterstitial{"canShowInterstitial", "()Z"};
    static constexpr HostMethod kSendRetention{"sendRetention", "(Ljava/lang/String;)V"};
    static constexpr HostMethod kSendRakutenEvent{"sendRakutenEvent", "(Ljava/lang/String;)V"};
    static constexpr HostMethod kOpenRakutenPortal{"openRakutenPortal", "()V"};
    static constexpr HostMethod kCheckUnclaimeCount{"checkUnclaimeCount", "()I"};
    static constexpr HostMethod kCheckNetwork{"checkNetwork", "()V", HostMethod::Owner::Reachability};

    static constexpr std::array kAll = {
        kShowBanner,         kHideBanner,       kSetupRectangle,    kShowRectangle,
        kHideRectangle,      kShareTwitter,     kOpenURL,           kShowMovieReward,
        kIsReadyMovieReward, kSendScreen,       kShowInterstitial,  kCanShowInterstitial,
        kSendRetention,      kSendRakutenEvent, kOpenRakutenPortal, kCheckUnclaimeCount,
        kCheckNetwork};
};

} // namespace engine
