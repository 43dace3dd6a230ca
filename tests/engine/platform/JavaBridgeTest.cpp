/*
 * Exercises the bridge's table of static methods, which is addressed by class name, method name
 * and signature together. The fixture registers recording callbacks on the shared singleton; the
 * tests then call through the bridge and compare the optional result, the recorded arguments and
 * the log. An empty optional means that no method was found or that a value was refused, while a
 * void method that ran gives an optional holding std::monostate.
 */
#include "engine/platform/JavaBridge.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::JavaBridge;
using engine::JavaValue;

namespace {

constexpr const char* kHost = "org/quillmere/HostActivity";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { bridge.clear(); }
    // The callbacks registered by add() capture this, and the bridge lives on after the fixture,
    // so clearing here keeps it from holding pointers to a destroyed test.
    void TearDown() override { bridge.clear(); }

    // Registers a method that records its arguments and returns result.
    void add(const std::string& name, const std::string& signature, JavaValue result = {}) {
        // A fatal assertion in a helper returns from the helper only: the test is marked failed,
        // but its body goes on.
        ASSERT_TRUE(
            bridge.registerStaticMethod(kHost, name, signature, [this, result](const auto& arguments) {
                received.push_back(arguments);
                return result;
            }));
    }

    JavaBridge& bridge = JavaBridge::getInstance();
    std::vector<std::vector<JavaValue>> received;
};

} // namespace

TEST_F(JavaBridgeTest, RegisteredMethodsReceiveTheirArgumentsAndReturnTheSignaturesType) {
    // The 5 must be dropped, because the signature returns V: the matching case below expects
    // std::monostate.
    add("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V", 5);
    add("showRectangle", "(IF)V");
    add("isReadyMovieReward", "()Z", true);
    add("canShowInterstitial", "()Z", 1);
    add("checkUnclaimeCount", "()I", 3);
    add("getName", "()Ljava/lang/String;", std::string("host"));

    const struct {
        const char* name;
        const char* signature;
        std::vector<JavaValue> arguments;
        JavaValue expected;
    } cases[] = {
        {"shareTwitter",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("text"), std::string("/tmp/s.png")},
         std::monostate{}},
        {"showRectangle", "(IF)V", {6, 120.5f}, std::monostate{}},
        {"isReadyMovieReward", "()Z", {}, true},
        {"canShowInterstitial", "()Z", {}, true}, // an int result converts to the boolean
        {"checkUnclaimeCount", "()I", {}, 3},
        {"getName", "()Ljava/lang/String;", {}, std::string("host")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the size check below counts this call alone.
        received.clear();
        const auto result = bridge.callStaticMethod(kHost, c.name, c.signature, c.arguments);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front(), c.arguments);
    }
}

TEST_F(JavaBridgeTest, MissingMethodsAreFoundNowhereAndLogNothing) {
    add("checkNetwork", "()V");
    LogCapture log;
    const struct {
        const char* className;
        const char* name;
        const char* signature;
    } cases[] = {
        {kHost, "showBanner", "()V"},
        {kHost, "checkNetwork", "(I)V"},                       // same name, other signature
        {"org/quillmere/Reachability", "checkNetwork", "()V"}, // other class
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(bridge.hasStaticMethod(c.className, c.name, c.signature)) << c.name << c.signature;
        EXPECT_FALSE(bridge.callStaticMethod(c.className, c.name, c.signature).has_value())
            << c.name << c.signature;
    }
    // A miss is an ordinary answer, unlike a wrong type, which is logged. The empty received list
    // shows that the near matches did not run the registered checkNetwork.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(received.empty());

    bridge.unregisterStaticMethod(kHost, "checkNetwork", "()V");
    EXPECT_FALSE(bridge.callStaticMethod(kHost, "checkNetwork", "()V").has_value());
}

TEST_F(JavaBridgeTest, ArgumentsOrResultsOfTheWrongTypeAreRefusedWithALogLine) {
    add("showRectangle", "(IF)V");
    add("checkUnclaimeCount", "()I", std::string("three"));
    add("isReadyMovieReward", "()Z"); // returns nothing for a boolean
    const struct {
        const char* name;
        const char* signature;
        std::vector<JavaValue> arguments;
        // Whether the method runs before the refusal. Arguments are checked first, so a bad one
        // leaves received empty; a result is checked afterwards, so a bad one leaves one entry.
        bool called;
    } cases[] = {
        {"showRectangle", "(IF)V", {6}, false},
        {"showRectangle", "(IF)V", {6, 1.0f, 2}, false},
        {"showRectangle", "(IF)V", {6.0f, 1.0f}, false},
        {"showRectangle", "(IF)V", {6, 1}, false}, // no silent int to float for arguments
        {"checkUnclaimeCount", "()I", {}, true},
        {"isReadyMovieReward", "()Z", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        LogCapture log;
        EXPECT_FALSE(bridge.callStaticMethod(kHost, c.name, c.signature, c.arguments).has_value());
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(received.size(), c.called ? 1u : 0u);
    }
}

TEST_F(JavaBridgeTest, SignaturesOutsideTheBridgesTypesCannotBeRegistered) {
    // In turn: no argument list, an unclosed list, no return type, void as an argument, long,
    // double, an array, a class other than String, a class name without its semicolon, and two
    // return types.
    const char* refused[] = {"",
                             "V",
                             "(I",
                             "()",
                             "(V)V",
                             "(J)V",
                             "()D",
                             "([I)V",
                             "(Ljava/lang/Object;)V",
                             "(Ljava/lang/String)V",
                             "()VV"};
    for (const char* signature : refused) {
        LogCapture log;
        EXPECT_FALSE(bridge.registerStaticMethod(kHost, "m", signature, [](const auto&) {
            return JavaValue{};
        })) << signature;
        EXPECT_FALSE(log.empty()) << signature;
        // A refused registration must leave no entry behind.
        EXPECT_FALSE(bridge.hasStaticMethod(kHost, "m", signature)) << signature;
    }
}
