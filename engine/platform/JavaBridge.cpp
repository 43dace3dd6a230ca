/*
 * Keeps an in-process table of callable functions, keyed by class name, method name and JNI
 * signature text. Registration parses the signature and refuses one it cannot read, so the table
 * holds entries with a usable signature and a non-empty function. A call finds its entry by the
 * same three strings, parses the signature again, checks the arguments against the parameter
 * types, runs the function and converts its result to the return type. The parser and the type
 * checks are private helpers here; the state shared between calls is the single instance's map.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/base/Log.h"

#include <string_view>

namespace engine {

namespace {

constexpr const char* kTag = "JavaBridge";
constexpr std::string_view kStringType = "Ljava/lang/String;";

// The JNI types a JavaValue can carry.
enum class JavaType { Void, Int, Float, Bool, String };

// A parsed signature: "(ILjava/lang/String;)V" becomes the parameters {Int, String} with the
// result Void.
struct Signature {
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
};

// Reads one type at text[position]; advances position. nullopt for a type
// that does not cross this bridge (long, double, arrays, other classes).
std::optional<JavaType> parseType(std::string_view text, size_t& position) {
    // Reached with "(I)": after the ')' the position is 3, equal to the length, so a missing
    // return type is refused here.
    if (position >= text.size()) return std::nullopt;
    switch (text[position]) {
    case 'V':
        ++position;
        return JavaType::Void;
    case 'I':
        ++position;
        return JavaType::Int;
    case 'F':
        ++position;
        return JavaType::Float;
    case 'Z':
        ++position;
        return JavaType::Bool;
    case 'L':
        // Compares the full 18 characters, so another class or a name cut short fails; substr just
        // returns fewer characters near the end of the text.
        if (text.substr(position, kStringType.size()) != kStringType) return std::nullopt;
        position += kStringType.size();
        return JavaType::String;
    default:
        return std::nullopt;
    }
}

// "(IF)V" and the like.
std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    Signature signature;
    size_t position = 1;
    while (position < text.size() && text[position] != ')') {
        const auto type = parseType(text, position);
        // parseType accepts V anywhere, but void is a return type only, so "(V)V" is refused here.
        if (!type || *type == JavaType::Void) return std::nullopt;
        signature.parameters.push_back(*type);
    }
    // The loop also ends when the text runs out, as with "(I"; without this check the step past
    // ')' would go beyond the end.
    if (position >= text.size()) return std::nullopt;
    ++position; // ')'
    const auto result = parseType(text, position);
    // The return type must end the text: in "(I)VV" the position is 4 after the result but the
    // length is 5, so it is refused.
    if (!result || position != text.size()) return std::nullopt;
    signature.result = *result;
    return signature;
}

// Exact match with no conversion: an int 1 does not pass for a Bool parameter. Void is matched by
// the empty monostate.
bool holds(const JavaValue& value, JavaType type) {
    switch (type) {
    case JavaType::Void:
        return std::holds_alternative<std::monostate>(value);
    case JavaType::Int:
        return std::holds_alternative<int>(value);
    case JavaType::Float:
        return std::holds_alternative<float>(value);
    case JavaType::Bool:
        return std::holds_alternative<bool>(value);
    case JavaType::String:
        return std::holds_alternative<std::string>(value);
    }
    return false;
}

// The method's result as the signature's return type: exact types pass,
// int and bool convert into each other and int widens to float; anything
// else is not a result of that type.
std::optional<JavaValue> convertResult(const JavaValue& value, JavaType type) {
    // A void signature drops whatever the function returned, so the caller gets an engaged
    // optional holding monostate, distinct from the nullopt of a failed call.
    if (type == JavaType::Void) return JavaValue{};
    if (holds(value, type)) return value;
    // An int 5 under "()Z" becomes true, and an int 3 under "()F" becomes 3.0f.
    if (const int* number = std::get_if<int>(&value)) {
        if (type == JavaType::Bool) return JavaValue{*number != 0};
        if (type == JavaType::Float) return JavaValue{static_cast<float>(*number)};
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        // The conditional yields an int, so the variant holds its int alternative; true becomes 1.
        if (type == JavaType::Int) return JavaValue{*flag ? 1 : 0};
    }
    return std::nullopt;
}

// Name for log lines, such as "Cls.run(I)V".
std::string describe(const std::string& className, const std::string& methodName,
                     const std::string& signature) {
    return className + "." + methodName + signature;
}

} // namespace

JavaBridge& JavaBridge::getInstance() {
    static JavaBridge bridge;
    return bridge;
}

bool JavaBridge::registerStaticMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, Method method) {
    // Checked at registration so that a bad signature shows up in the log at once, not at the
    // first call.
    if (!parseSignature(signature)) {
        Log::error(kTag, "cannot register " + describe(className, methodName, signature) +
                             ": unsupported JNI signature");
        return false;
    }
    // Calling an empty std::function throws std::bad_function_call, so one never enters the table.
    if (!method) {
        Log::error(kTag, "cannot register " + describe(className, methodName, signature) + ": no function");
        return false;
    }
    methods_[Key{className, methodName, signature}] = std::move(method);
    return true;
}

void JavaBridge::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature) {
    // Erasing a key that is not registered does nothing.
    methods_.erase(Key{className, methodName, signature});
}

void JavaBridge::clear() { methods_.clear(); }

bool JavaBridge::hasStaticMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature) const {
    return methods_.count(Key{className, methodName, signature}) != 0;
}

std::optional<JavaValue> JavaBridge::callStaticMethod(const std::string& className,
                                                      const std::string& methodName,
                                                      const std::string& signature,
                                                      const std::vector<JavaValue>& arguments) const {
    // The signature is compared as text, so methods that share a name but differ in parameters or
    // return type are separate entries.
    const auto found = methods_.find(Key{className, methodName, signature});
    if (found == methods_.end()) return std::nullopt;
    const auto parsed = parseSignature(signature); // registration checked it
    // The counts are compared first; the loop below indexes the parameters by argument position
    // and relies on them being equal. It stops at the first mismatch.
    bool matches = parsed && arguments.size() == parsed->parameters.size();
    for (size_t i = 0; matches && i < arguments.size(); ++i)
        matches = holds(arguments[i], parsed->parameters[i]);
    if (!matches) {
        Log::warning(kTag,
                     "arguments do not match " + describe(className, methodName, signature) + "; not called");
        return std::nullopt;
    }
    // Copy: the method may register or unregister methods while it runs.
    const Method method = found->second;
    const auto result = convertResult(method(arguments), parsed->result);
    // A string returned under "()I" ends here: the function has run, with its side effects, yet
    // the caller gets nullopt as if nothing had been called.
    if (!result)
        Log::warning(kTag, describe(className, methodName, signature) + " returned a value of another type");
    return result;
}

} // namespace engine
