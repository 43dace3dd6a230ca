#pragma once

#include "engine/scene/LayerColor.h"

#include <functional>
#include <string>

// The game's modal message box: a dark veil over the whole screen, a panel
// with a message and one or two image buttons, every other touch swallowed.
// It reports the pressed button (0 left, 1 right) to its on-select callback,
// which decides when to close it with hide(); without a callback any button
// closes it. Escape answers as its close or cancel button (or its only one).
class DialogLayer : public engine::LayerColor {
public:
    enum kBtnType {
        kBtnTypeNone = 0,
        kBtnTypeOk = 1,
        kBtnTypeClose = 2,
        kBtnTypeCancel = 3,
    };
    using OnSelect = std::function<void(DialogLayer* dialog, int index)>;

    // Null, with a log line, when the veil or the dialog's layout cannot be made.
    static DialogLayer* create(std::string message, kBtnType left, kBtnType right);

    // The image of a button type; "" for kBtnTypeNone and values outside the table.
    static std::string getBtnImageName(kBtnType type);

    // Closes the dialog, then calls then (when set) and removes the dialog.
    // Dropped while the dialog pops up or is already closing.
    void hide(const std::function<void()>& then);

    virtual const OnSelect& getOnSelect() const { return onSelect_; }
    virtual void setOnSelect(const OnSelect& onSelect) { onSelect_ = onSelect; }

    engine::Node* getContentsNode() const { return contentsNode; }

protected:
    DialogLayer() = default;
    using engine::LayerColor::init;
    bool init(const std::string& message, kBtnType left, kBtnType right);

private:
    static std::string escapeButton(kBtnType left, kBtnType right);
    void attachButton(const std::string& name, int index, kBtnType type);
    void onButton(int index);

    OnSelect onSelect_;
    bool isBusy = false;
    engine::Node* contentsNode = nullptr; // a child
};
