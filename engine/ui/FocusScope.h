#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

#include <functional>
#include <vector>

namespace engine {

class EventKeyboard;
class Image;
class Texture;

namespace ui {

class Button;

// Keyboard control of one part of the screen: a screen, or a layer over it.
// Tab, Right and Down move the focus to the next of the buttons under the
// scope's root that take touches now, in reading order (rows from the top,
// each from the left); Shift+Tab, Left and Up move it back; both wrap round.
// Enter and Space press the focused button as a tap would. The buttons of a
// scope attached further down belong to that scope, not to this one.
//
// The root's keyboard listener takes every key (listeners are asked topmost
// first, as for touches), so a layer with a scope of its own keeps the keys
// from the screen below it. The scope draws the focus ring over the rest of
// the root while keys are in use, keys reach this scope and the focused
// button takes touches; the first key of a keyboard player only shows the
// ring.
class FocusScope : public Node {
public:
    // Asked about every key before the scope's own keys: true when taken.
    using KeyHandler = std::function<bool(const EventKeyboard& key)>;

    static constexpr int kZOrder = 1 << 20;

    // The scope of root: the one it has, or one made and added to it; null
    // for a null root.
    static FocusScope* attachTo(Node* root);
    // The scope attached to node, or null.
    static FocusScope* of(const Node* node);

    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

    // The buttons that take touches now, in reading order.
    std::vector<Button*> getTargets() const;
    // The button with the focus, which may take no touch now (a panel still
    // popping up); null for none.
    Button* getFocused() const { return focused_.get(); }
    void setFocus(Button* button);
    bool isRingShown() const;
    // Whether the keys come to this scope now (its root is the topmost that listens).
    bool receivesKeys() const;

    // What the root's listener does with a key; always true (taken).
    bool handleKey(const EventKeyboard& key);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    FocusScope() = default;
    ~FocusScope() override;
    bool init() override;

private:
    void registerListener();
    bool isKeyReceiver() const;
    bool isTarget(const Button* button) const;
    void moveFocus(bool forward);
    void pressFocused();
    // Where a button's picture shows within it, in texels: how far in from
    // each side, across the middle, and the radius of its corners.
    struct PictureShape {
        int left = 0, right = 0, top = 0, bottom = 0;
        float radius = 0;
    };
    static PictureShape measureShape(const Image& image, const Rect& part);
    struct Outline {
        Rect rect;
        float radius = 0;
    };
    Outline focusedOutline();

    RefPtr<EventListenerKeyboard> listener_;
    RefPtr<Button> focused_;
    KeyHandler keyHandler_;
    // The last picture whose shape was measured (compared, never followed).
    struct MeasuredPicture {
        const Texture* picture = nullptr;
        uint64_t version = 0;
        Rect part;
        PictureShape shape;
    };
    MeasuredPicture measured_;
};

} // namespace ui
} // namespace engine
