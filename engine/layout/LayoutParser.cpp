/*
 * Turns the JSON text of a layout into a tree of LayoutNodeData by walking it top down, one
 * readNode call for each node. readNode settles the type and path first, lets readFields copy the
 * members through a NodeReaderContext, then recurses into "children". The context and readNode
 * share one error string: the first problem fills it, later reads do nothing, and readNode tests
 * it after a batch of reads. A rejected node is logged once through reject, and its false travels
 * up through the parents, so parse never hands out a partly filled tree.
 */
#include "engine/layout/LayoutParser.h"

#include "engine/base/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr const char* kTag = "Layout";
// Bounds the recursion of readNode, which runs on the call stack. The root has depth 0 and a node
// at depth 256 may not have a "children" list, not even an empty one, so a tree has at most 257
// levels.
constexpr int kMaxDepth = 256;

using Value = rapidjson::Value;

// Names are matched exactly, case included. A new LayoutNodeType needs an entry here before a file
// can use it, and a case in NodeReader::createNodeWithData, which otherwise gives null for it.
const std::map<std::string, LayoutNodeType>& nodeTypes() {
    static const std::map<std::string, LayoutNodeType> types = {
        {"node", LayoutNodeType::Node},
        {"sprite", LayoutNodeType::Sprite},
        {"imageView", LayoutNodeType::ImageView},
        {"button", LayoutNodeType::Button},
        {"text", LayoutNodeType::Text},
        {"container", LayoutNodeType::Container},
        {"colorLayer", LayoutNodeType::ColorLayer},
        {"particleSystem", LayoutNodeType::ParticleSystem},
    };
    return types;
}

// Reads one node's members; the first problem stops it with a message.
class NodeReaderContext {
public:
    // Keeps references to both arguments, so the JSON object and the error string must outlive the
    // context. The string must start empty, because text in it means failure.
    NodeReaderContext(const Value& object, std::string& error) : object_(object), error_(error) {}

    bool failed() const { return !error_.empty(); }

    // Null means the key is absent. A JSON null counts as present, so it fails the type checks of
    // the readers below.
    const Value* member(const char* key) const {
        const auto found = object_.FindMember(key);
        return found == object_.MemberEnd() ? nullptr : &found->value;
    }

    // An absent key leaves out untouched, which is how the defaults of LayoutNodeData survive;
    // number, integer and boolean do the same.
    void string(const char* key, std::string& out) {
        const Value* v = member(key);
        if (!v || failed()) return;
        if (!v->IsString()) return fail(key, "a string");
        out.assign(v->GetString(), v->GetStringLength());
    }
    void number(const char* key, float& out) {
        const Value* v = member(key);
        if (!v || failed()) return;
        if (!v->IsNumber() || !std::isfinite(v->GetDouble())) return fail(key, "a number");
        out = static_cast<float>(v->GetDouble());
    }
    // After a bad value out still becomes 0 instead of staying empty; the recorded error makes
    // readNode reject the node, so that 0 goes no further.
    void optionalNumber(const char* key, std::optional<float>& out) {
        if (!member(key)) return;
        float value = 0;
        number(key, value);
        out = value;
    }
    void integer(const char* key, int& out) {
        const Value* v = member(key);
        if (!v || failed()) return;
        // IsInt refuses 3.0 as well as 3.5, as rapidjson holds both as doubles, and also whole
        // numbers beyond int such as 2147483648.
        if (!v->IsInt()) return fail(key, "a whole number");
        out = v->GetInt();
    }
    void boolean(const char* key, bool& out) {
        const Value* v = member(key);
        if (!v || failed()) return;
        if (!v->IsBool()) return fail(key, "true or false");
        out = v->GetBool();
    }
    void optionalBoolean(const char* key, std::optional<bool>& out) {
        if (!member(key)) return;
        bool value = false;
        boolean(key, value);
        out = value;
    }
    void byte(const char* key, uint8_t& out) {
        // Starting from the current value lets an absent key pass the range check and write the
        // same value back. The check has to come before the cast, which would turn 256 into 0.
        int value = out;
        integer(key, value);
        if (failed()) return;
        if (value < 0 || value > 255) return fail(key, "a whole number from 0 to 255");
        out = static_cast<uint8_t>(value);
    }
    // [x, y]
    bool pair(const char* key, float& first, float& second) {
        // True only when both values were written, so a caller can tell a given pair from an
        // absent one. Both elements are checked before either is stored.
        const Value* v = member(key);
        if (!v || failed()) return false;
        if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) {
            fail(key, "a pair of numbers [x, y]");
            return false;
        }
        first = static_cast<float>((*v)[0].GetDouble());
        second = static_cast<float>((*v)[1].GetDouble());
        return true;
    }
    // [r, g, b] or [r, g, b, a], each 0 to 255.
    std::optional<Color4B> colour(const char* key) {
        const Value* v = member(key);
        if (!v || failed()) return std::nullopt;
        const bool shaped = v->IsArray() && (v->Size() == 3 || v->Size() == 4);
        // Alpha starts at 255, so [10, 20, 30] gives the opaque (10, 20, 30, 255).
        uint8_t channels[4] = {255, 255, 255, 255};
        // A value of the wrong shape skips the loop, which keeps i within the four channels.
        for (rapidjson::SizeType i = 0; shaped && i < v->Size(); ++i) {
            if (!(*v)[i].IsInt() || (*v)[i].GetInt() < 0 || (*v)[i].GetInt() > 255) {
                fail(key, "a colour [r, g, b] or [r, g, b, a] of whole numbers from 0 to 255");
                return std::nullopt;
            }
            channels[i] = static_cast<uint8_t>((*v)[i].GetInt());
        }
        if (!shaped) {
            fail(key, "a colour [r, g, b] or [r, g, b, a] of whole numbers from 0 to 255");
            return std::nullopt;
        }
        return Color4B(channels[0], channels[1], channels[2], channels[3]);
    }
    template <class Enum>
    void choice(const char* key, const std::map<std::string, Enum>& choices, Enum& out) {
        std::string text;
        string(key, text);
        // An empty string is treated like an absent key: the default stays.
        if (text.empty() || failed()) return;
        const auto found = choices.find(text);
        if (found == choices.end()) return fail(key, "one of the known names, not \"" + text + "\"");
        out = found->second;
    }

    void fail(const char* key, const std::string& expected) {
        // Keeps the first problem and ignores later ones. The text reads like: "tag" must be a
        // whole number.
        if (error_.empty()) error_ = std::string("\"") + key + "\" must be " + expected;
    }

private:
    const Value& object_;
    std::string& error_;
};

bool readNode(const Value& object, const std::string& parentPath, int depth, LayoutNodeData& out,
              const std::string& fileName);

bool reject(const std::string& fileName, const std::string& path, const std::string& problem) {
    Log::error(kTag, fileName + ": node \"" + path + "\": " + problem);
    return false;
}

// Reads the members whatever the node's type, so a sprite with a malformed fontSize is rejected
// too, while unknown keys are passed over.
void readFields(NodeReaderContext& in, LayoutNodeData& d) {
    in.string("name", d.name);
    in.integer("tag", d.tag);
    in.pair("position", d.position.x, d.position.y);
    Vec2 anchor;
    if (in.pair("anchor", anchor.x, anchor.y)) d.anchor = anchor;
    Size size;
    if (in.pair("size", size.width, size.height)) {
        if (size.width < 0 || size.height < 0) in.fail("size", "a pair of sizes that are not negative");
        d.size = size;
    }
    // A single number scales both axes, so 2 gives (2, 2). Anything else goes to pair, which takes
    // [2, 3] and reports the rest.
    if (const Value* scale = in.member("scale"); scale && scale->IsNumber()) {
        in.number("scale", d.scale.x);
        d.scale.y = d.scale.x;
    } else {
        in.pair("scale", d.scale.x, d.scale.y);
    }
    in.number("rotation", d.rotation);
    in.byte("opacity", d.opacity);
    in.boolean("visible", d.visible);
    in.integer("zOrder", d.zOrder);
    if (const auto c = in.colour("color")) d.color = c->rgb();

    in.string("image", d.image);
    // Both keys fill the same field; when a node has both, normalImage is read last and wins.
    in.string("normalImage", d.image);
    in.string("pressedImage", d.pressedImage);
    in.string("disabledImage", d.disabledImage);
    in.string("text", d.text);
    in.string("font", d.font);
    in.number("fontSize", d.fontSize);
    if (const auto c = in.colour("textColor")) d.textColor = *c;
    static const std::map<std::string, TextHAlignment> hAligns = {
        {"left", TextHAlignment::Left}, {"center", TextHAlignment::Center}, {"right", TextHAlignment::Right}};
    static const std::map<std::string, TextVAlignment> vAligns = {
        {"top", TextVAlignment::Top}, {"center", TextVAlignment::Center}, {"bottom", TextVAlignment::Bottom}};
    in.choice("hAlign", hAligns, d.hAlign);
    in.choice("vAlign", vAligns, d.vAlign);
    in.string("title", d.title);
    in.string("titleFont", d.titleFont);
    in.number("titleFontSize", d.titleFontSize);
    if (const auto c = in.colour("titleColor")) d.titleColor = c->rgb();
    in.optionalNumber("zoomScale", d.zoomScale);
    in.optionalBoolean("touchEnabled", d.touchEnabled);
    in.boolean("enabled", d.enabled);
    in.string("file", d.particleFile);
    in.boolean("autoRemoveOnFinish", d.autoRemoveOnFinish);
    // Assigned without a test because the field is itself optional: an absent key leaves it empty,
    // which NodeReader tells apart from a given colour.
    d.backgroundColor = in.colour("backgroundColor");

    in.string("callbackName", d.callbackName);
    static const std::map<std::string, LayoutCallbackType> callbackTypes = {
        {"Click", LayoutCallbackType::Click},
        {"Touch", LayoutCallbackType::Touch},
        {"Event", LayoutCallbackType::Event}};
    in.choice("callbackType", callbackTypes, d.callbackType);
    in.string("customClass", d.customClass);
}

bool readNode(const Value& object, const std::string& parentPath, int depth, LayoutNodeData& out,
              const std::string& fileName) {
    if (!object.IsObject()) return reject(fileName, parentPath + "/?", "a node must be a JSON object");
    std::string error;
    NodeReaderContext in(object, error);
    std::string typeName;
    in.string("type", typeName);
    // The name is read ahead of the other fields because the messages below need the path;
    // readFields reads it again to the same effect.
    in.string("name", out.name);
    // Only the root has an empty parentPath, so "(root)" can stand for nothing but an unnamed
    // root.
    out.path = parentPath.empty() ? (out.name.empty() ? "(root)" : out.name) : parentPath + "/" + out.name;
    if (in.failed()) return reject(fileName, out.path, error);
    const auto type = nodeTypes().find(typeName);
    if (type == nodeTypes().end()) {
        return reject(fileName, out.path,
                      typeName.empty() ? "no \"type\"" : "unknown node type \"" + typeName + "\"");
    }
    out.type = type->second;
    readFields(in, out);
    // readFields returns nothing, so this test is what stops a node with a bad field before its
    // children are visited.
    if (in.failed()) return reject(fileName, out.path, error);
    const Value* children = in.member("children");
    if (!children) return true;
    if (!children->IsArray()) return reject(fileName, out.path, "\"children\" must be a list of nodes");
    if (depth >= kMaxDepth) return reject(fileName, out.path, "nodes nested too deeply");
    for (const Value& child : children->GetArray()) {
        // Each child starts from fresh defaults and joins the list only once its whole subtree has
        // been read.
        LayoutNodeData childData;
        if (!readNode(child, out.path, depth + 1, childData, fileName)) return false;
        out.children.push_back(std::move(childData));
    }
    return true;
}

} // namespace

std::optional<LayoutNodeData> LayoutParser::parse(const std::string& text, const std::string& fileName) {
    rapidjson::Document document;
    // Iterative parsing keeps rapidjson from recursing on deeply nested text, which it meets
    // before kMaxDepth can apply.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        Log::error(kTag, fileName + ": not valid JSON at offset " +
                             std::to_string(document.GetErrorOffset()) + ": " +
                             rapidjson::GetParseError_En(document.GetParseError()));
        return std::nullopt;
    }
    // IsObject has to be tested first, since HasMember may only be called on an object.
    if (!document.IsObject() || !document.HasMember("root")) {
        Log::error(kTag, fileName + ": a layout file is an object with a \"root\" node");
        return std::nullopt;
    }
    LayoutNodeData root;
    if (!readNode(document["root"], "", 0, root, fileName)) return std::nullopt;
    return root;
}

} // namespace engine
