#pragma once

#include "engine/ui/Mirror.h"
#include "game/data/StageManager.h"
#include "game/layers/OverlayLayer.h"

#include <functional>
#include <string>

// The title card of a conversation: the character's name, age, personality,
// job and the kind of situation over a dark veil. It hides itself after five
// seconds or at the first touch, fading out in one second, then calls its
// did-hide callback once and removes itself. Every touch and key is
// swallowed while it is up; Escape, Enter and Space hide it as a touch does.
class StartLayer : public OverlayLayer, public engine::ui::MirrorSource {
public:
    std::string mirrorLayout() const override { return "StartLayer"; }

    static StartLayer* create(std::string name, int age, std::string job, std::string personality,
                              StageManager::kSituationType situation);

    // Starts the fade-out; later calls do nothing.
    void hide();

    // The card itself, pressed as a touch on it: it hides.
    void mirrorActions(std::vector<engine::ui::MirrorAction>& out,
                       const engine::ui::MirrorNames& names) override;

    virtual const std::function<void()>& getDidHide() const { return didHide_; }
    virtual void setDidHide(const std::function<void()>& didHide) { didHide_ = didHide; }

protected:
    StartLayer() = default;
    using OverlayLayer::init;
    bool init(const std::string& name, int age, const std::string& job, const std::string& personality,
              StageManager::kSituationType situation);

private:
    std::function<void()> didHide_;
    engine::Node* layoutNode = nullptr; // a child
};
