#pragma once

#include <string>

namespace engine {
class EventDispatcher;
class Node;
} // namespace engine

// Finding, filling and picturing the nodes of a screen's or an overlay's
// layout. A node the layout lacks arrives as null and is passed over.
class UtilNode {
public:
    // The application's event dispatcher.
    static engine::EventDispatcher& events();
    // The child of parent named name; null when parent is null or has none.
    static engine::Node* child(engine::Node* parent, const std::string& name);
    // Shows text in a text node; false when node is not one.
    static bool setText(engine::Node* node, const std::string& text);
    // Shows the picture file in a sprite node; false when node is not one.
    static bool setSpriteImage(engine::Node* node, const std::string& file);
    // Adds child over everything parent has now, whatever z orders the
    // layout gave its nodes: for what must cover the whole screen.
    static void addOnTop(engine::Node* parent, engine::Node* child);
};
