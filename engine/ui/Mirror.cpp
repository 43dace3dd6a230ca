/*
 * Turns the running scene into named, pressable items and readable texts, and carries presses and
 * focus moves back to the live nodes. report() calls look(), which finds the scope that receives
 * keys, names its targets through MirrorNames and any MirrorSource, and keeps them in reading
 * order in kept_; toJson() then writes the state when there is something new. An index means
 * something only together with the generation it was reported under, so press() and focus() go
 * through kept() first. Each look() replaces kept_ and scope_, so presses refer to the latest
 * look.
 */
#include "engine/ui/Mirror.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/ReadingOrder.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine::ui {

namespace {

constexpr const char* kTag = "mirror";

Rect worldBox(const Node* node) {
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

// Shown: it and every node above it visible, and not faded out.
bool isShown(const Node* node) {
    // The displayed opacity is read from the node alone, while visibility has to be checked on
    // every node up the chain.
    if (node->getDisplayedOpacity() == 0) return false;
    for (const Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible()) return false;
    }
    return true;
}

bool isWithin(const Node* node, const Node* ancestor) {
    for (const Node* at = node; at; at = at->getParent()) {
        if (at == ancestor) return true;
    }
    return false;
}

template <class T>
T* nearest(const Node* node) {
    // The walk starts at node itself. dynamic_cast also reaches a type that is no Node, such as a
    // MirrorSource which a layer inherits beside Node.
    for (const Node* at = node; at; at = at->getParent()) {
        if (auto* found = dynamic_cast<T*>(const_cast<Node*>(at))) return found;
    }
    return nullptr;
}

void collectScopes(Node* node, std::vector<FocusScope*>& out) {
    // A node comes before its children, and look() depends on this order when it lets the last
    // matching scope win.
    if (auto* scope = dynamic_cast<FocusScope*>(node)) out.push_back(scope);
    for (Node* child : node->getChildren()) collectScopes(child, out);
}

// The search goes byte by byte, so the wide space counts as its separate UTF-8 bytes. An empty
// text is blank too.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\u3000") == std::string::npos; }

// Fractions of the visible area from its top left, to a thousandth: a move
// smaller than that is no change.
Rect onScreen(const Rect& world, const Rect& visible) {
    // World y grows upwards and the result's y downwards, so y is measured from the top edges.
    // With a visible area of 960 x 640 at the origin, a box at (96, 480) sized 192 x 64 gives x
    // 0.1, y (640 - 544) / 640 = 0.15, width 0.2 and height 0.1.
    const auto round = [](float value) { return std::round(value * 1000.0f) / 1000.0f; };
    // An empty visible area divides by 1 instead of 0.
    const float width = visible.size.width > 0 ? visible.size.width : 1;
    const float height = visible.size.height > 0 ? visible.size.height : 1;
    return {round((world.getMinX() - visible.getMinX()) / width),
            round((visible.getMaxY() - world.getMaxY()) / height), round(world.size.width / width),
            round(world.size.height / height)};
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeText(Writer& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeTexts(Writer& writer, const char* key, const std::vector<std::string>& texts) {
    writer.Key(key);
    writer.StartArray();
    for (const std::string& text : texts) writeText(writer, text);
    writer.EndArray();
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) {
        if (!all.empty()) all += "\n";
        all += text;
    }
    return all;
}

} // namespace

MirrorNames MirrorNames::parse(std::string_view json) {
    MirrorNames names;
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        Log::error(kTag, "the names table is no JSON object; the buttons go by their node names");
        return names;
    }
    // Counted, not iterated to the end: the iterators' == reads as ambiguous to C++20's clang.
    const auto each = [](const rapidjson::Value& object, const auto& take) {
        if (!object.IsObject()) return;
        for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) {
            const auto member = object.MemberBegin() + static_cast<std::ptrdiff_t>(i);
            take(member->name.GetString(), member->value);
        }
    };
    const auto strings = [&](const rapidjson::Value& object, std::map<std::string, std::string>& out) {
        each(object, [&](const char* name, const rapidjson::Value& value) {
            // Entries that are no strings are skipped, and a repeated key keeps its last value.
            if (value.IsString()) out[name] = value.GetString();
        });
    };
    const auto part = [&](const char* name) -> const rapidjson::Value* {
        return document.HasMember(name) ? &document[name] : nullptr;
    };
    if (const auto* screens = part("screens")) strings(*screens, names.screens_);
    if (const auto* words = part("words")) strings(*words, names.words_);
    if (const auto* buttons = part("buttons"))
        each(*buttons, [&](const char* layout, const rapidjson::Value& value) {
            // Indexing buttons_ creates the layout's entry even when its table is empty, and
            // layoutOf() stops at such a layout instead of searching further up.
            strings(value, names.buttons_[layout]);
        });
    return names;
}

std::string MirrorNames::screen(const std::string& layout) const {
    const auto found = screens_.find(layout);
    return found == screens_.end() ? std::string() : found->second;
}

std::string MirrorNames::lookup(const std::string& layout, const std::string& key) const {
    const auto table = buttons_.find(layout);
    if (table == buttons_.end()) return {};
    const auto found = table->second.find(key);
    return found == table->second.end() ? std::string() : found->second;
}

std::string MirrorNames::word(const std::string& key) const {
    const auto found = words_.find(key);
    // Unlike the other lookups this falls back to the key, so a missing word still gives the
    // caller some text.
    return found == words_.end() ? key : found->second;
}

std::string MirrorNames::layoutName(const Node& node) {
    if (const auto* source = dynamic_cast<const MirrorSource*>(&node)) {
        std::string said = source->mirrorLayout();
        if (!said.empty()) return said;
    }
    return node.getName();
}

std::string MirrorNames::layoutOf(const Node& node) const {
    // Begins at the parent, so a node that is itself a listed layout is not its own answer. The
    // nearest listed layout wins, even if it has no name for the button asked about.
    for (const Node* at = node.getParent(); at; at = at->getParent()) {
        std::string name = layoutName(*at);
        if (buttons_.count(name)) return name;
    }
    return {};
}

std::string MirrorNames::button(const Button& button) const {
    const std::string layout = layoutOf(button);
    return layout.empty() ? std::string() : lookup(layout, button.getName());
}

bool MirrorItem::operator==(const MirrorItem& other) const {
    // report() relies on these comparisons to notice changes: a field left out here or in
    // MirrorState's operator would not cause a new report when it alone changes.
    return name == other.name && box == other.box && focused == other.focused && action == other.action &&
           switchedOn == other.switchedOn;
}

bool MirrorState::operator==(const MirrorState& other) const {
    return screen == other.screen && title == other.title && texts == other.texts && dialog == other.dialog &&
           dialogTitle == other.dialogTitle && dialogTexts == other.dialogTexts && items == other.items &&
           announcement == other.announcement;
}

Mirror::Mirror(MirrorNames names) : names_(std::move(names)) {}

MirrorState Mirror::look() {
    MirrorState state;
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // Cleared before the early return, so that during a fade every index fails in kept(). The
    // generation stays as it was.
    kept_.clear();
    scope_.reset();
    if (!scene || scene->getChildren().empty() || dynamic_cast<TransitionFade*>(scene)) return state;
    Node* screen = scene->getChildren().front();
    state.screen = screen->getName();
    state.title = names_.screen(state.screen);

    std::vector<FocusScope*> scopes;
    collectScopes(scene, scopes);
    FocusScope* active = nullptr;
    for (FocusScope* scope : scopes) {
        // No break here: if several scopes qualify, the last one in tree order is used.
        if (scope->isRunning() && scope->receivesKeys()) active = scope;
    }
    Node* root = active ? active->getParent() : nullptr;
    // A scope on the scene or on its first child belongs to the screen itself; one on any other
    // node counts as a dialog. With no active scope there is no dialog and no item, but texts are
    // still collected.
    state.dialog = root && root != screen && root != scene;
    if (state.dialog) state.dialogTitle = names_.screen(MirrorNames::layoutName(*root));
    auto* source = dynamic_cast<MirrorSource*>(root);

    const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    using Entry = std::pair<size_t, Rect>;
    std::vector<MirrorItem> found;
    std::vector<Kept> keep;
    std::vector<Entry> placed;
    std::set<const Node*> pressable;
    if (active) {
        // Null while the ring is hidden, so no item is reported as focused although the scope may
        // remember a button.
        const Button* ringOn = active->isRingShown() ? active->getFocused() : nullptr;
        for (Button* button : active->getTargets()) {
            std::string name;
            // Names are tried from the most specific: the nearest source above the button, the
            // table, the button's title, and last its node name, which is logged.
            if (auto* owner = nearest<MirrorSource>(button)) name = owner->mirrorButtonName(*button, names_);
            if (name.empty()) name = names_.button(*button);
            if (name.empty()) name = button->getTitleText();
            if (name.empty()) {
                Log::warning(kTag, "no name for the button \"" + button->getName() + "\"; it goes by that");
                name = button->getName();
            }
            // keep, found and placed grow together, so one index fits all three. The name is
            // copied here because it is moved into the item below.
            keep.push_back({button, {}, button, name});
            MirrorItem item;
            item.name = std::move(name);
            const Rect box = worldBox(button);
            item.box = onScreen(box, visible);
            item.focused = ringOn == button;
            item.switchedOn = button->isSwitchedOn();
            placed.emplace_back(found.size(), box);
            found.push_back(std::move(item));
            pressable.insert(button);
        }
    }
    if (source) {
        std::vector<MirrorAction> actions;
        source->mirrorActions(actions, names_);
        for (MirrorAction& action : actions) {
            // An action without a node has no place on screen, and one without a function could
            // not be pressed.
            if (!action.node || !action.press) continue;
            MirrorItem item;
            item.name = action.name;
            item.action = true;
            const Rect box = worldBox(action.node);
            item.box = onScreen(box, visible);
            placed.emplace_back(found.size(), box);
            found.push_back(std::move(item));
            keep.push_back({nullptr, std::move(action.press), action.node, action.name});
            pressable.insert(action.node);
        }
    }
    std::vector<const void*> identity;
    // placed carries the indices through the sort, so state.items and kept_ end up in the same
    // order and an index from the page selects the matching entry.
    for (const size_t index : inReadingOrder(std::move(placed))) {
        state.items.push_back(std::move(found[index]));
        identity.push_back(keep[index].identity);
        kept_.push_back(std::move(keep[index]));
    }
    // Identities are compared in order, so items A, B turning into B, A also start a new
    // generation, as their indices now mean other things. A move that keeps the order does not.
    if (identity != lastIdentity_) {
        lastIdentity_ = std::move(identity);
        ++generation_;
    }
    scope_ = active;

    // The texts a player reads: what labels show, but a button's title (its
    // name) and the text on an action.
    std::vector<Node*> drawn;
    scene->collectDrawOrder(drawn);
    std::vector<std::pair<std::string, Rect>> screenTexts, dialogTexts;
    for (Node* node : drawn) {
        const auto* label = dynamic_cast<const Label*>(node);
        if (!label || isBlank(label->getString()) || !isShown(label)) continue;
        const Rect box = worldBox(label);
        if (!box.intersectsRect(visible) || nearest<Button>(label)) continue;
        bool onAction = false;
        // Walks up from the label, as the pressable node may be the label itself or any node above
        // it. Such text is already covered by the item's name.
        for (const Node* at = label; at && !onAction; at = at->getParent())
            onAction = pressable.count(at) > 0;
        if (onAction) continue;
        (state.dialog && isWithin(label, root) ? dialogTexts : screenTexts)
            .emplace_back(label->getString(), box);
    }
    state.texts = inReadingOrder(std::move(screenTexts));
    state.dialogTexts = inReadingOrder(std::move(dialogTexts));

    // A dialog is announced by its own texts, one per line; the source's announcement is used only
    // when there is no dialog.
    if (state.dialog) {
        state.announcement = joined(state.dialogTexts);
    } else if (source) {
        state.announcement = source->mirrorAnnouncement(names_);
    }
    announcer_ = root;
    return state;
}

std::string Mirror::report() {
    MirrorState state = look();
    // Returns before lastState_ is touched, so coming back from a fade to an unchanged screen with
    // the same items reports nothing.
    if (state.screen.empty()) return {};
    // The announcer counts as well as the text. "A" from one root, "B" from a dialog and "A" from
    // the first root again makes three announcements, whereas "A", nothing, "A" from the same root
    // makes one.
    const bool announce = !state.announcement.empty() &&
                          (state.announcement != lastAnnouncement_ || announcer_ != lastAnnouncer_);
    if (announce) {
        lastAnnouncement_ = state.announcement;
        lastAnnouncer_ = announcer_;
        ++announceSerial_;
    }
    // The generation is checked beside the state because a button replaced by one that looks the
    // same leaves the state equal, yet the page needs the new number for its presses to be
    // accepted.
    if (!announce && reported_ && generation_ == reportedGeneration_ && state == lastState_) return {};
    std::string json = toJson(state, announce);
    lastState_ = std::move(state);
    reported_ = true;
    reportedGeneration_ = generation_;
    return json;
}

const Mirror::Kept* Mirror::kept(int generation, int index) const {
    // The sign is tested before the cast, since a negative index would become a huge size_t.
    if (generation != generation_ || index < 0 || static_cast<size_t>(index) >= kept_.size()) {
        Log::warning(kTag, "item " + std::to_string(index) + " of generation " + std::to_string(generation) +
                               " is gone (now " + std::to_string(generation_) + "); nothing pressed");
        return nullptr;
    }
    return &kept_[static_cast<size_t>(index)];
}

bool Mirror::press(int generation, int index) {
    const Kept* item = kept(generation, index);
    if (!item) return false;
    if (item->press) {
        // If the call leads to another look(), kept_ is cleared and item dangles, so item is not
        // used after it.
        const std::function<void()> press = item->press; // a copy: pressing may change the screen
        press();
        return true;
    }
    // Holding references keeps the button and scope alive through the press, even if kept_ and
    // scope_ are replaced meanwhile.
    const RefPtr<Button> button = item->button;
    const RefPtr<FocusScope> scope(scope_.get());
    // Things may have changed since the look without a new generation: a layer may have opened
    // above, or the button may have stopped taking touches. Both are therefore asked again now.
    if (!button || !scope || !scope->receivesKeys()) return false;
    const std::vector<Button*> targets = scope->getTargets();
    if (std::find(targets.begin(), targets.end(), button.get()) == targets.end()) {
        Log::warning(kTag, "\"" + item->name + "\" takes no touch now; nothing pressed");
        return false;
    }
    // The focus moves first, so that it is on the pressed button by the time the press takes
    // effect.
    scope->setFocus(button.get());
    return button->pressAsTap();
}

bool Mirror::focus(int generation, int index) {
    const Kept* item = kept(generation, index);
    // An action has no button and so cannot take the focus.
    if (!item || !item->button || !scope_) return false;
    scope_->setFocus(item->button.get());
    return true;
}

std::string Mirror::toJson(const MirrorState& state, bool withAnnouncement) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("generation");
    writer.Int(generation_);
    writer.Key("screen");
    writeText(writer, state.screen);
    writer.Key("title");
    writeText(writer, state.title);
    writeTexts(writer, "texts", state.texts);
    writer.Key("dialog");
    writer.Bool(state.dialog);
    writer.Key("dialogTitle");
    writeText(writer, state.dialogTitle);
    writeTexts(writer, "dialogTexts", state.dialogTexts);
    writer.Key("items");
    writer.StartArray();
    for (const MirrorItem& item : state.items) {
        writer.StartObject();
        writer.Key("name");
        writeText(writer, item.name);
        // Coordinates are fractions already rounded by onScreen(), and y counts down from the top
        // of the visible area.
        const auto number = [&](const char* key, float value) {
            writer.Key(key);
            writer.Double(static_cast<double>(value));
        };
        number("x", item.box.getMinX());
        number("y", item.box.getMinY());
        number("width", item.box.size.width);
        number("height", item.box.size.height);
        writer.Key("focused");
        writer.Bool(item.focused);
        writer.Key("action");
        writer.Bool(item.action);
        // Written only for a switch, so a missing "pressed" differs from false, which means a
        // switch that is off.
        if (item.switchedOn) {
            writer.Key("pressed");
            writer.Bool(*item.switchedOn);
        }
        writer.EndObject();
    }
    writer.EndArray();
    if (withAnnouncement) {
        writer.Key("announce");
        writeText(writer, state.announcement);
    }
    // Written in every report, while "announce" comes only with a new announcement. report()
    // raises the number before calling this, so the two belong together.
    writer.Key("announceSerial");
    writer.Int(announceSerial_);
    writer.EndObject();
    return buffer.GetString();
}

} // namespace engine::ui
