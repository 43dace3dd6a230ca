/*
 * Loads a particle plist into a node, then simulates and draws its particles. Creation parses the
 * settings, picks a texture and hands both to initWithConfig, which copies the settings, seeds the
 * generator and schedules updates. From then on update emits while active_ is set, ages and moves
 * the living particles, erases the dead and may take the node out of its parent; draw shows what
 * is left in particles_. Positions are stored as offsets from the emitter, so the position type
 * matters in two places: where emitParticle notes an origin and where particleBase turns the
 * offset into a world position.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr const char* kTag = "Particles";

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Clamps first, since moveParticle can carry a colour past 0 or 1 on a long frame; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Leaves out the translation, because v is an offset and not a place.
Vec2 linear(const AffineTransform& t, const Vec2& v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

// Keeps the slash so that a file name can be appended: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// An embedded image comes first; if it comes out empty, the file name is tried. Null makes draw
// fill plain squares.
Texture* textureFor(const ParticleConfig& config, const std::string& plistPath) {
    if (!config.textureImageData.empty()) {
        Image image = Image::loadFromMemory(config.textureImageData, plistPath);
        if (!image.isEmpty()) return Texture::create(std::move(image));
    }
    if (config.textureFileName.empty()) return nullptr;
    // The texture sits beside the particle file unless it is found through the search paths.
    const std::string beside = directoryOf(plistPath) + config.textureFileName;
    if (FileUtils::getInstance().isFileExist(beside)) return TextureCache::getInstance().addImage(beside);
    if (!FileUtils::isSafeContentName(config.textureFileName)) {
        Log::error(kTag, "refusing texture name \"" + config.textureFileName + "\" in " + plistPath);
        return nullptr;
    }
    return TextureCache::getInstance().addImage(config.textureFileName);
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
    if (path.empty()) {
        Log::error(kTag, "particle file \"" + plistFile + "\" not found");
        return nullptr;
    }
    ParticleConfig config;
    if (!ParticleConfig::parse(FileUtils::getInstance().getStringFromFile(path), path, config))
        return nullptr;
    return createWithConfig(config, textureFor(config, path));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    return autoreleased(new ParticleSystem(),
                        [&](ParticleSystem& system) { return system.initWithConfig(config, texture); });
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture* texture) {
    if (!Node::init()) return false;
    // A copy, so setDuration and setPositionType change this system alone.
    config_ = config;
    // An empty texture counts as none, so draw needs to test only the pointer.
    texture_ = texture && !texture->isEmpty() ? texture : nullptr;
    random_.seed(static_cast<uint32_t>(Random::getInstance().nextInt(0, 0x7FFFFFFF)));
    // update keeps the count within totalParticles, so emitting does not reallocate. The total
    // must not be negative, as the cast would make it a huge size.
    particles_.reserve(static_cast<size_t>(config_.totalParticles));
    setAnchorPoint(Vec2(0, 0));
    setPosition(config_.sourcePositionX, config_.sourcePositionY);
    scheduleUpdate();
    return true;
}

// Scales a variance: angle 90 with variance 10 gives angles from 80 to 100. Each call advances
// random_, so adding, dropping or reordering calls changes the effect a given seed produces.
float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    // Without this a system whose duration has passed would stop again at its next update.
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emitParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    // A variance as large as the life can bring this to 0; such a particle is erased by the same
    // update that emitted it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * randomMinus1To1());
    // The braces fix the order of the draws, x before y, which the arguments of an ordinary call
    // would not.
    p.position = {c.positionVarianceX * randomMinus1To1(), c.positionVarianceY * randomMinus1To1()};
    if (c.positionType == ParticlePositionType::Free) p.origin = convertToWorldSpace(Vec2(0, 0));
    if (c.positionType == ParticlePositionType::Relative) p.origin = getPosition();

    const auto colour = [this](const ParticleConfig::Color& base, const ParticleConfig::Color& variance) {
        return ParticleConfig::Color{std::clamp(base.r + variance.r * randomMinus1To1(), 0.0f, 1.0f),
                                     std::clamp(base.g + variance.g * randomMinus1To1(), 0.0f, 1.0f),
                                     std::clamp(base.b + variance.b * randomMinus1To1(), 0.0f, 1.0f),
                                     std::clamp(base.a + variance.a * randomMinus1To1(), 0.0f, 1.0f)};
    };
    p.color = colour(c.startColor, c.startColorVariance);
    const ParticleConfig::Color end = colour(c.endColor, c.endColorVariance);
    // Keeps the divisions below finite when the particle has no life at all.
    const float life = std::max(p.timeToLive, 0.0001f);
    // Change per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
    // A negative end size leaves deltaSize at 0, so the size stays as drawn. From 32 to 8 over 2
    // seconds the rate is -12.
    if (c.endSize >= 0) {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVariance * randomMinus1To1();
    const float endRotation = c.endSpin + c.endSpinVariance * randomMinus1To1();
    p.deltaRotation = (endRotation - p.rotation) / life;

    // Used by both modes: the direction of flight under gravity, the starting place on the circle
    // in radius mode.
    const float angle = radians(c.angle + c.angleVariance * randomMinus1To1());
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVariance * randomMinus1To1();
        p.direction = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * randomMinus1To1();
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * randomMinus1To1();
    } else {
        p.radius = c.startRadius + c.startRadiusVariance * randomMinus1To1();
        const float endRadius = c.endRadius + c.endRadiusVariance * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second whatever the field's name says, as moveParticle adds it to an
        // angle in radians.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1());
        // Replaces the offset drawn from the position variance, which therefore has no effect in
        // radius mode.
        p.position = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::moveParticle(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        const float length = std::hypot(p.position.x, p.position.y);
        // A particle exactly on the emitter has no outward direction; the zero vector avoids a
        // division by zero and leaves gravity alone to act on it.
        const Vec2 radial = length > 0 ? Vec2(p.position.x / length, p.position.y / length) : Vec2(0, 0);
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        p.direction.x +=
            (radial.x * p.radialAcceleration + tangential.x * p.tangentialAcceleration + config_.gravityX) *
            dt;
        p.direction.y +=
            (radial.y * p.radialAcceleration + tangential.y * p.tangentialAcceleration + config_.gravityY) *
            dt;
        // Uses the velocity just updated: from rest, with gravityY -100 and dt 0.1, the velocity
        // becomes -10 and the particle moves by -1.
        p.position.x += p.direction.x * dt;
        p.position.y += p.direction.y * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// New particles are aged by the whole dt in the call that emits them, because emission comes
// before the loop over particles_.
void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // With reduced motion the effect takes its time and shows nothing.
        if (config_.emissionRate > 0 && !Director::getInstance()->isReducedMotion()) {
            // Counted in particles, with a little slack so that 12 per second
            // over frames of 1/60 s gives one every five frames, not six.
            emitCounter_ += dt * config_.emissionRate;
            // A long frame catches up in one call: 0.25 s at 12 per second emits three particles,
            // if the pool has room.
            while (static_cast<int>(particles_.size()) < config_.totalParticles &&
                   emitCounter_ >= 1.0f - 1e-4f) {
                emitParticle();
                // Subtracting keeps the remainder for the next frame: 2.5 emits two and leaves
                // 0.5.
                emitCounter_ -= 1.0f;
            }
            // Do not bank emissions while the pool is full.
            if (static_cast<int>(particles_.size()) >= config_.totalParticles) emitCounter_ = 0;
        }
        // Tested after emitting, so the frame that reaches the duration still emits; a duration of
        // 0 gives one such frame.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) moveParticle(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // A system that emits for ever gets here only after stopSystem.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        // The parent may hold the last reference, so this one keeps the object alive until the
        // block ends.
        RefPtr<ParticleSystem> keepAlive(this);
        unscheduleUpdate();
        removeFromParent();
    }
}

// Where a particle's own space sits in the world: at its emitter-relative
// offset, turned and scaled like the node.
AffineTransform ParticleSystem::particleBase(const Particle& p, const AffineTransform& nodeToWorld) const {
    // The translation is dropped because the switch below works out the position separately.
    const AffineTransform turnAndScale{nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0, 0};
    Vec2 world;
    switch (config_.positionType) {
    case ParticlePositionType::Grouped:
        // The node's present transform applies in full, so living particles move with it.
        world = nodeToWorld.apply(p.position);
        break;
    case ParticlePositionType::Free:
        // The origin stays fixed in the world, while the offset still follows the node's present
        // turn and scale.
        world = p.origin + linear(nodeToWorld, p.position);
        break;
    case ParticlePositionType::Relative: {
        const Node* parent = getParent();
        const AffineTransform parentToWorld =
            parent ? parent->getNodeToWorldTransform() : AffineTransform::identity();
        // The origin is the node's position at emission, in parent space: moving the parent
        // carries the particle along, moving the node does not.
        world = parentToWorld.apply(p.origin + linear(getNodeToParentTransform(), p.position));
        break;
    }
    }
    return AffineTransform::translation(world.x, world.y) * turnAndScale;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    const bool additive = config_.blendDestination == 1;
    if (additive) renderer.setBlendMode(BlendMode::Additive);
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const AffineTransform transform =
            particleBase(p, nodeToWorld) * AffineTransform::rotation(p.rotation);
        // Centred on the particle, so that it spins about its middle; size 32 spans -16 to 16.
        const Rect quad(-p.size / 2, -p.size / 2, p.size, p.size);
        // The products are computed as int, so they do not overflow a byte: 128 * 128 / 255 gives
        // 64, and a tint of 255 changes nothing.
        const Color4B color(static_cast<uint8_t>(channel(p.color.r) * tint.r / 255),
                            static_cast<uint8_t>(channel(p.color.g) * tint.g / 255),
                            static_cast<uint8_t>(channel(p.color.b) * tint.b / 255),
                            static_cast<uint8_t>(channel(p.color.a) * opacity / 255));
        if (texture_) {
            renderer.drawTexture(*texture_, transform, quad, Rect(Vec2(0, 0), texture_->getContentSize()),
                                 color);
        } else {
            renderer.fillRect(transform, quad, color);
        }
    }
    // The blend mode outlives this call, so Alpha is set again for whatever is drawn next.
    if (additive) renderer.setBlendMode(BlendMode::Alpha);
}

} // namespace engine
