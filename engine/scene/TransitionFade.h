#pragma once

#include "engine/base/Color3B.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

// Changes scenes through a colour: during the first half the outgoing scene
// fades out to the colour, during the second half the incoming one fades in.
// The incoming scene is entered when the transition starts; the outgoing one
// is exited (and, unless it was pushed down, cleaned up) when it ends. Touches
// are not delivered while it plays.
class TransitionFade : public Scene {
public:
    // Null when scene is null or duration is negative.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());

    bool isTransition() const override { return true; }
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void collectDrawOrder(std::vector<Node*>& out) override;

    // The director tells the transition what it replaces and whether that
    // scene is done for good (replace, pop) or stays below (push).
    void setOutgoing(Scene* outScene, bool cleanupOutgoing);

protected:
    TransitionFade() = default;
    ~TransitionFade() override;

private:
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void switchToIncoming();
    void finish();

    float duration_ = 0.0f;
    Color3B color_;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    LayerColor* curtain_ = nullptr; // child
    bool cleanupOutgoing_ = true;
    bool showingIncoming_ = false;
    bool finished_ = false;
};

} // namespace engine
