#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// A value crossing the bridge: void (monostate), int, float, bool or string.
using JavaValue = std::variant<std::monostate, int, float, bool, std::string>;

// Stand-in for calling static Java methods: a registry of static methods by
// class name, method name and JNI signature ("(ILjava/lang/String;)V").
// The host registers its methods; the game looks them up and calls them.
// A lookup of something not registered finds nothing.
class JavaBridge {
public:
    using Method = std::function<JavaValue(const std::vector<JavaValue>& arguments)>;

    static JavaBridge& getInstance();

    // Registers (or replaces) a method. Returns false, with a log line, when
    // the signature cannot be parsed.
    bool registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Method method);
    void unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature);
    void clear();

    bool hasStaticMethod(const std::string& className, const std::string& methodName,
                         const std::string& signature) const;

    // Calls a registered method. Returns nullopt when nothing is registered
    // under that class, name and signature, or when the arguments do not match
    // the signature's parameter types (logged). Otherwise returns the method's
    // result, converted to the signature's return type.
    std::optional<JavaValue> callStaticMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature,
                                              const std::vector<JavaValue>& arguments = {}) const;

private:
    JavaBridge() = default;
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};

} // namespace engine
