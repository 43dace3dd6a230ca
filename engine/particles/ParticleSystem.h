#pragma once

#include "engine/base/Ref.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/scene/Node.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Particles emitted from the node's origin as a particle file describes
// (gravity or radius emitter). It runs from the moment it enters a running
// scene; with a duration it stops emitting after that time, and with
// auto-remove it takes itself out of its parent once its last particle has
// died. Random draws come from its own generator, seeded from the shared
// engine Random when created (so seeding that makes runs repeatable) or by
// setRandomSeed.
class ParticleSystem : public Node {
public:
    // Null, with a log line, when the file is missing or not a usable particle file.
    static ParticleSystem* create(const std::string& plistFile);
    // texture may be null: the particles are then drawn as plain squares.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);

    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setDuration(float duration) { config_.duration = duration; }
    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    // Still emitting.
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Stops emitting; living particles run out their lives.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool initWithConfig(const ParticleConfig& config, Texture* texture);

private:
    struct Particle {
        Vec2 position;  // offset from the emitter, in the node's units
        Vec2 origin;    // where it was emitted: world (Free) or parent space (Relative)
        Vec2 direction; // gravity mode: velocity
        float radialAcceleration = 0, tangentialAcceleration = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // radius mode
        ParticleConfig::Color color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    float randomMinus1To1();
    void emitParticle();
    void moveParticle(Particle& particle, float dt) const;
    AffineTransform particleBase(const Particle& particle, const AffineTransform& nodeToWorld) const;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

} // namespace engine
