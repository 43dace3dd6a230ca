// The particle reader: a particle file's text parsed into settings and, when
// it parses, a system made from them and run for a second of frames.
#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ParticleConfig config;
    if (!engine::ParticleConfig::parse(fuzz::text(data, size), "fuzz.plist", config)) return 0;
    engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config, nullptr);
    if (system) {
        system->setRandomSeed(1);
        for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60.0f);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
