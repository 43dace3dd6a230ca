#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Scene;

namespace ui {

class Button;

// The names a person would say for the screens and buttons, from one table
// beside the layouts (tools/layouts/names.json):
//
//   {"screens": {"PlayScene": "質問", ...},
//    "buttons": {"PlayScene": {"btn_hint": "ヒント", ...}, ...},
//    "words": {"good": "よい答え", ...}}
//
// A button is named under the nearest node above it that the table lists:
// a layer that says which layout it is (MirrorSource::mirrorLayout), or a
// node by its name (a layout's root: "PlayScene").
class MirrorNames {
public:
    // A table that is no such JSON object is logged and empty.
    static MirrorNames parse(std::string_view json);

    // "" when the table has none.
    std::string screen(const std::string& layout) const;
    std::string lookup(const std::string& layout, const std::string& key) const;
    // A word the screens say (a grade's name); key itself when the table has none.
    std::string word(const std::string& key) const;
    // The table's name for button under its layout: "" when none.
    std::string button(const Button& button) const;
    // The layout above node that the table lists buttons of; "" for none.
    std::string layoutOf(const Node& node) const;
    // Which layout node is, by what it says or its name.
    static std::string layoutName(const Node& node);

private:
    std::map<std::string, std::string> screens_;
    std::map<std::string, std::map<std::string, std::string>> buttons_;
    std::map<std::string, std::string> words_;
};

// Something a player presses that is no button of a focus ring (an answer
// bubble): its name, where it is drawn and what pressing it does (what a
// tap or its key does).
struct MirrorAction {
    std::string name;
    const Node* node = nullptr;
    std::function<void()> press;
};

// A screen or layer that tells the mirror more than its buttons and texts.
class MirrorSource {
public:
    virtual ~MirrorSource() = default;
    // What can be pressed now besides the buttons.
    virtual void mirrorActions(std::vector<MirrorAction>&, const MirrorNames&) {}
    // What is worth saying once as it comes (a new question, a reaction): ""
    // for nothing.
    virtual std::string mirrorAnnouncement(const MirrorNames&) const { return {}; }
    // A button's name where the table's (by the button's own name) is not
    // it (a dialog's buttons by their kind); "" for the table's.
    virtual std::string mirrorButtonName(const Button&, const MirrorNames&) const { return {}; }
    // The layout of the names table this layer is ("DialogLayer"); "" for
    // its node name.
    virtual std::string mirrorLayout() const { return {}; }
};

// One thing on screen as the page shows it: its place as fractions of the
// visible area, from its top left.
struct MirrorItem {
    std::string name;
    Rect box;
    bool focused = false;
    bool action = false;            // a MirrorAction, not a button
    std::optional<bool> switchedOn; // a switch's state (Button::isSwitchedOn)

    bool operator==(const MirrorItem& other) const;
};

struct MirrorState {
    std::string screen; // the screen's layout ("PlayScene"); "" between screens
    std::string title;  // what a person calls it
    std::vector<std::string> texts;
    // A layer over the screen takes the keys and touches (a dialog, a card).
    bool dialog = false;
    std::string dialogTitle;
    std::vector<std::string> dialogTexts;
    // What can be pressed now, in reading order.
    std::vector<MirrorItem> items;
    std::string announcement;

    bool operator==(const MirrorState& other) const;
};

// The accessible mirror of what the running screen offers: its name, the
// texts a player reads and what can be pressed now (the buttons of the
// focus ring that takes the keys, and the screen's actions), for a page to
// show to a screen reader. Pressing an item presses it as a tap or Enter
// does.
class Mirror {
public:
    explicit Mirror(MirrorNames names);

    // What the running scene offers now; the items are kept for press().
    MirrorState look();
    // Looks, and gives the state as JSON (toJson) when it changed since the
    // last report; "" when not or between screens (a fade).
    std::string report();

    // The generation of the items last looked at: it changes when another
    // item comes or goes, not when one only moves.
    int generation() const { return generation_; }
    // The item at index of that generation pressed as a tap or Enter
    // would; false (logged) for another generation or one that takes no
    // touch now.
    bool press(int generation, int index);
    // The focus ring moved to the button at index (an action has none).
    bool focus(int generation, int index);

    // {"generation", "screen", "title", "texts", "dialog", "dialogTitle", "dialogTexts",
    //  "items": [{"name", "x", "y", "width", "height", "focused", "action",
    //             "pressed" (a switch only: whether it is on)}],
    //  "announce" (only when new), "announceSerial"}.
    std::string toJson(const MirrorState& state, bool withAnnouncement) const;

    const MirrorNames& names() const { return names_; }

private:
    struct Kept {
        RefPtr<Button> button;
        std::function<void()> press;
        const void* identity = nullptr;
        std::string name;
    };
    const Kept* kept(int generation, int index) const;

    MirrorNames names_;
    std::vector<Kept> kept_;
    RefPtr<FocusScope> scope_; // the scope of the kept buttons
    std::vector<const void*> lastIdentity_;
    int generation_ = 0;
    MirrorState lastState_;
    bool reported_ = false;
    int reportedGeneration_ = 0;
    const void* announcer_ = nullptr; // compared, never followed
    std::string lastAnnouncement_;
    const void* lastAnnouncer_ = nullptr;
    int announceSerial_ = 0;
};

} // namespace ui
} // namespace engine
