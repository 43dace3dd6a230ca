/*
 * Takes the place of the Java side in tests: the constructor registers the methods, and each call
 * that arrives through the bridge is appended to the caller's log as text before its result is
 * worked out. The registered functions point back to this object, which is why the destructor
 * clears the bridge.
 */
#pragma once

#include "engine/platform/JavaBridge.h"
#include "game/native/HostClassNames.h"

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

// Registers every static method of the host activity with the Java bridge,
// under its exact name and JNI signature, and records each call as
// "name(arg,arg)". Methods named in `missing` are left out.
class RecordingHostActivity {
public:
    explicit RecordingHostActivity(std::vector<std::string>& log, std::set<std::string> missing = {})
        : calls(log), missing_(std::move(missing)) {
        add("showBanner", "()V");
        add("hideBanner", "()V");
        add("setupRectangle", "(I)V", [this] {
            if (onSetupRectangle) onSetupRectangle();
        });
        add("showRectangle", "(IF)V");
        add("hideRectangle", "(I)V");
        add("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V");
        add("openURL", "(Ljava/lang/String;)V");
        add("showMovieReward", "()V");
        // The result functions read the fields when they are called, so a test can change the
        // fields after construction.
        addWithResult("isReadyMovieReward", "()Z", [this] { return engine::JavaValue(movieReady); });
        add("sendScreen", "(Ljava/lang/String;)V");
        add("showInterstitial", "()V");
        add("sendRetention", "(Ljava/lang/String;)V");
        addWithResult("canShowInterstitial", "()Z", [this] { return engine::JavaValue(interstitialReady); });
        add("sendRakutenEvent", "(Ljava/lang/String;)V");
        add("openRakutenPortal", "()V");
        addWithResult("checkUnclaimeCount", "()I", [this] { return engine::JavaValue(unclaimedCount); });
    }

    // Clears the bridge as a whole, so a second recorder must not be registered before the first
    // one is destroyed: its methods would go too.
    ~RecordingHostActivity() { engine::JavaBridge::getInstance().clear(); }

    // Held by reference, so the log must outlive this object.
    std::vector<std::string>& calls;
    bool movieReady = true;
    bool interstitialReady = true;
    int unclaimedCount = 0;
    // Runs inside "setupRectangle", as the host reads its settings there.
    std::function<void()> onSetupRectangle;

    static std::string format(const std::string& name, const std::vector<engine::JavaValue>& arguments) {
        std::ostringstream line;
        line << name << "(";
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (i) line << ",";
            // The visit picks the print for the type held, so the arguments 2 and 300.5 come out
            // as (2,300.5).
            std::visit([&line](const auto& value) { print(line, value); }, arguments[i]);
        }
        line << ")";
        return line.str();
    }

private:
    // Chosen over the template for an empty value, which has no << operator.
    static void print(std::ostream&, std::monostate) {}
    template <class T>
    static void print(std::ostream& out, const T& value) {
        out << value;
    }

    void add(const std::string& name, const std::string& signature, std::function<void()> during = {}) {
        addWithResult(name, signature, [during] {
            if (during) during();
            return engine::JavaValue{};
        });
    }

    void addWithResult(const std::string& name, const std::string& signature,
                       std::function<engine::JavaValue()> result) {
        // A method left out here is unknown to the bridge, as on a host that lacks it.
        if (missing_.count(name)) return;
        // name and result are copied into the function, which outlives this call.
        engine::JavaBridge::getInstance().registerStaticMethod(
            HostClassNames::kActivity, name, signature,
            [this, name, result](const std::vector<engine::JavaValue>& arguments) {
                calls.push_back(format(name, arguments));
                return result();
            });
    }

    std::set<std::string> missing_;
};
