#pragma once

// Small nodes and a recording renderer shared by the engine core tests.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <new>
#include <string>
#include <vector>

namespace coretest {

using Journal = std::vector<std::string>;

// Remembers what was drawn, in order.
class RecordingRenderer : public engine::Renderer {
public:
    struct Fill {
        engine::AffineTransform transform;
        engine::Rect rect;
        engine::Color4B color;
    };
    void fillRect(const engine::AffineTransform& nodeToWorld, const engine::Rect& localRect,
                  engine::Color4B color) override {
        fills.push_back({nodeToWorld, localRect, color});
    }
    void drawTexture(const engine::Texture&, const engine::AffineTransform&, const engine::Rect&,
                     const engine::Rect&, engine::Color4B) override {}
    std::vector<Fill> fills;
    Journal drawn; // names written by MarkerNode::draw
};

// Writes "<name>" into the renderer's journal when drawn.
class MarkerNode : public engine::Node {
public:
    static MarkerNode* create(const std::string& name) {
        auto* node = new (std::nothrow) MarkerNode();
        node->setName(name);
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override {
        auto& recorder = static_cast<RecordingRenderer&>(renderer);
        recorder.drawn.push_back(getName());
        lastTransform = nodeToWorld;
        lastOpacity = getDisplayedOpacity();
    }
    engine::AffineTransform lastTransform;
    uint8_t lastOpacity = 0;
};

// A scene that writes its life cycle ("A enter", "A exit", "A cleanup",
// "A destroyed") into a journal.
class JournalScene : public engine::Scene {
public:
    static JournalScene* create(const std::string& name, Journal* journal) {
        auto* scene = new (std::nothrow) JournalScene();
        scene->journal_ = journal;
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->setName(name);
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        engine::Scene::onEnter();
        journal_->push_back(getName() + " enter");
    }
    void onExit() override {
        engine::Scene::onExit();
        journal_->push_back(getName() + " exit");
    }
    void cleanup() override {
        engine::Scene::cleanup();
        journal_->push_back(getName() + " cleanup");
    }

protected:
    ~JournalScene() override { journal_->push_back(getName() + " destroyed"); }

private:
    Journal* journal_ = nullptr;
};

} // namespace coretest
