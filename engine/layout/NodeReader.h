#pragma once

#include "engine/layout/LayoutNodeData.h"

namespace engine {

class Node;

// Builds one node of a layout file. The loader uses the built-in reader for
// plain nodes and the registered reader "<customClass>Reader" for a node
// with a custom class. A reader for a class of its own overrides
// createNodeWithData: it builds and initialises its object (the build step
// runs before any child exists), then calls applyCommonProperties.
class NodeReader {
public:
    virtual ~NodeReader() = default;

    // The node for the data, without its children; null when it cannot be built.
    // The default builds the data's type with its own fields and the common properties.
    virtual Node* createNodeWithData(const LayoutNodeData& data);

    // Name, tag, position, anchor, size, scale, rotation, opacity, visibility,
    // z order and colour, as the data gives them.
    static void applyCommonProperties(Node* node, const LayoutNodeData& data);
};

} // namespace engine
