/*
 * Builds a message box from one of two layout files and connects its buttons to ChoiceLayer. init
 * makes the veil, takes the panel, wires the buttons and the message, and only then blocks other
 * input and starts the pop-up; without a veil or panel it gives up. A released button passes its
 * index to choose, which runs the callback or closes the layer. The two button types are kept
 * because the mirror names are asked for later.
 */
#include "game/layers/DialogLayer.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/util/UtilNode.h"

#include <new>

namespace {

constexpr const char* kTag = "dialog";

const char* const kOneButtonLayout = "Common/layers/DialogLayer.csb";
const char* const kTwoButtonLayout = "Common/layers/DialogConfirmLayer.csb";

} // namespace

DialogLayer* DialogLayer::create(std::string message, kBtnType left, kBtnType right) {
    return engine::autoreleased(new (std::nothrow) DialogLayer(),
                                [&](DialogLayer& dialog) { return dialog.init(message, left, right); });
}

std::string DialogLayer::getBtnImageName(kBtnType type) {
    switch (type) {
    case kBtnTypeOk:
        return "Common/images/dialog/btn_ok.png";
    case kBtnTypeClose:
        return "Common/images/dialog/btn_close.png";
    case kBtnTypeCancel:
        return "Common/images/dialog/btn_cancel.png";
    default:
        return "";
    }
}

bool DialogLayer::init(const std::string& message, kBtnType left, kBtnType right) {
    if (!initVeil(engine::Color4B(0, 0, 0, 200), engine::Director::getInstance()->getWinSize())) return false;
    // The right type alone picks the layout; the left one has no say, even when it is
    // kBtnTypeNone.
    const char* layout = right != kBtnTypeNone ? kTwoButtonLayout : kOneButtonLayout;
    engine::Node* panel = takePanel(layout);
    if (!panel) {
        // Without its panel the dialog would swallow every touch with no way out.
        engine::Log::error(kTag, std::string("\"") + layout + "\" has no \"contents\"; no dialog");
        return false;
    }
    leftType_ = left;
    rightType_ = right;
    // The one-button case skips the lookup, which would otherwise log a warning for a button
    // nobody asked for.
    if (right != kBtnTypeNone) attachButton(panel, "btn_right", 1, right);
    attachButton(panel, "btn_left", 0, left);
    UtilNode::setText(UtilNode::child(panel->getChildByName("frame"), "label"), message);
    swallowTouches();
    swallowKeys(pressing(escapeButton(left, right)));
    popUp(panel);
    return true;
}

std::string DialogLayer::mirrorButtonName(const engine::ui::Button& button,
                                          const engine::ui::MirrorNames& names) const {
    // Any name other than "btn_right" is answered with the left type.
    const kBtnType type = button.getName() == "btn_right" ? rightType_ : leftType_;
    switch (type) {
    case kBtnTypeOk:
        return names.lookup("DialogLayer", "ok");
    case kBtnTypeClose:
        return names.lookup("DialogLayer", "close");
    case kBtnTypeCancel:
        return names.lookup("DialogLayer", "cancel");
    default:
        return {};
    }
}

// The button that closes or cancels; a dialog with one button has no other
// answer. "" for none.
std::string DialogLayer::escapeButton(kBtnType left, kBtnType right) {
    const auto closes = [](kBtnType type) { return type == kBtnTypeClose || type == kBtnTypeCancel; };
    // The left button wins when both would close. OK with Cancel gives "btn_right", Close with OK
    // gives "btn_left", and OK with OK gives "", as neither answer is a way out.
    if (right == kBtnTypeNone || closes(left)) return "btn_left";
    return closes(right) ? "btn_right" : "";
}

void DialogLayer::attachButton(engine::Node* panel, const std::string& name, int index, kBtnType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(panel->getChildByName(name));
    if (!button) {
        engine::Log::warning(kTag, "no button \"" + name + "\" in the dialog's layout");
        return;
    }
    button->addTouchEventListener([this, index](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        // Only the end of a touch counts; the other events of the same touch are ignored, so one
        // press reports one choice.
        if (event == engine::ui::Widget::TouchEventType::Ended) choose(index);
    });
    // A type without an image keeps the picture the layout gives.
    const std::string image = getBtnImageName(type);
    if (!image.empty()) button->loadTextureNormal(image);
}
