#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen. Its content size is the design size and its position
// places its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // True for scenes that play a change between two other scenes.
    virtual bool isTransition() const { return false; }

protected:
    Scene();
};

} // namespace engine
