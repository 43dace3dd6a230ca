#pragma once

#include "engine/ui/Mirror.h"
#include "game/layers/OverlayLayer.h"

#include <functional>
#include <string>

// The character card: picture, a heading with name, age and job, the
// personality on its own line, and the profile text over a dark veil. It
// fades in and out in 0.15 s, swallows every touch and key while it is up,
// and closes once on its OK button (Escape presses it).
class ProfileLayer : public OverlayLayer, public engine::ui::MirrorSource {
public:
    std::string mirrorLayout() const override { return "ProfileLayer"; }

    static ProfileLayer* create(std::string picturePath, std::string name, int age, std::string job,
                                std::string personality, std::string profile);

    // Starts the fade-out; later calls do nothing.
    void hide();

    virtual const std::function<void()>& getDidHide() const { return didHide_; }
    virtual void setDidHide(const std::function<void()>& didHide) { didHide_ = didHide; }

protected:
    ProfileLayer() = default;
    using OverlayLayer::init;
    bool init(const std::string& picturePath, const std::string& name, int age, const std::string& job,
              const std::string& personality, const std::string& profile);

private:
    bool hasOkButton() const;
    void fillLayout(const std::string& picturePath, const std::string& heading,
                    const std::string& personality, const std::string& profile);
    static void stackTexts(engine::Node* frame);

    std::function<void()> didHide_;
    engine::Node* layoutNode = nullptr; // a child
};
