#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen node: content size is the design size and its position
// places its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

} // namespace engine
