#pragma once

#include "engine/base/Autoreleased.h"
#include "engine/layout/NodeReader.h"

#include <new>

// The layout reader of one screen class: builds the screen object for the
// root node of its layout file (its build step runs before the children
// exist), then lets the engine apply the node's common layout properties.
// One reader instance per screen class, created on first request.
template <class Reader, class Screen>
class T_NodeReader : public engine::NodeReader {
public:
    static engine::NodeReader* getInstance() {
        if (!instance_) instance_ = new (std::nothrow) Reader();
        return instance_;
    }

    static void purge() {
        delete instance_;
        instance_ = nullptr;
    }

    engine::Node* createNodeWithData(const engine::LayoutNodeData& data) override {
        Screen* screen =
            engine::autoreleased(new (std::nothrow) Screen(), [](Screen& made) { return made.init(); });
        if (!screen) return nullptr;
        applyCommonProperties(screen, data);
        return screen;
    }

private:
    static inline Reader* instance_ = nullptr;
};
