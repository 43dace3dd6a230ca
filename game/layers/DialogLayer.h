#pragma once

#include "engine/ui/Mirror.h"
#include "game/layers/ChoiceLayer.h"

#include <cstdint>
#include <string>

// The game's modal message box: a dark veil over the whole screen, a panel
// with a message and one or two image buttons, every other touch swallowed.
// It reports the pressed button (0 left, 1 right) to its on-select callback,
// which decides when to close it with hide(); without a callback any button
// closes it. Escape answers as its close or cancel button (or its only one).
class DialogLayer : public ChoiceLayer<DialogLayer>, public engine::ui::MirrorSource {
public:
    // A fixed type: a value outside the table stays defined and finds no image.
    enum kBtnType : int32_t {
        kBtnTypeNone = 0,
        kBtnTypeOk = 1,
        kBtnTypeClose = 2,
        kBtnTypeCancel = 3,
    };

    // Null, with a log line, when the veil or the dialog's layout cannot be made.
    std::string mirrorLayout() const override { return "DialogLayer"; }

    static DialogLayer* create(std::string message, kBtnType left, kBtnType right);

    // The image of a button type; "" for kBtnTypeNone and values outside the table.
    static std::string getBtnImageName(kBtnType type);

    // Its buttons by their kind ("OK", "閉じる", "キャンセル").
    std::string mirrorButtonName(const engine::ui::Button& button,
                                 const engine::ui::MirrorNames& names) const override;

protected:
    DialogLayer() = default;
    using ChoiceLayer::init;
    bool init(const std::string& message, kBtnType left, kBtnType right);

private:
    static std::string escapeButton(kBtnType left, kBtnType right);
    void attachButton(engine::Node* panel, const std::string& name, int index, kBtnType type);

    kBtnType leftType_ = kBtnTypeNone;
    kBtnType rightType_ = kBtnTypeNone;
};
