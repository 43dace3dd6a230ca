/*
 * Connects key handlers to a node's focus scope and lets a key press a button found by path.
 */
#include "game/util/UtilKeys.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"

namespace {

constexpr const char* kTag = "keys";

} // namespace

engine::ui::FocusScope* UtilKeys::listen(engine::Node* root, OnKey onKey) {
    engine::ui::FocusScope* scope = engine::ui::FocusScope::attachTo(root);
    if (!scope) {
        engine::Log::error(kTag, "no keyboard control here");
        return nullptr;
    }
    scope->setKeyHandler(std::move(onKey));
    return scope;
}

bool UtilKeys::press(engine::Node* root, const std::string& path) {
    // A null root, an unknown path and a node that is no button all end as null, hence false.
    auto* button = dynamic_cast<engine::ui::Button*>(root ? root->findDescendant(path) : nullptr);
    return button && button->pressAsTap();
}

UtilKeys::OnKey UtilKeys::escapeTo(engine::Node* root, std::string path) {
    return [root, path = std::move(path)](const engine::EventKeyboard& key) {
        if (!isPress(key, engine::KeyCode::Escape)) return false;
        press(root, path);
        // Escape counts as handled even when the button could not be pressed.
        return true;
    };
}
