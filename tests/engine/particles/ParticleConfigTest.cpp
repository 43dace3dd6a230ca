/*
 * Parses particle plists into ParticleConfig and compares the fields, then feeds in faulty texts
 * and checks the result and the single log line. Texts come from fixtures or are written inline;
 * parse also gets a file name, which the tests look for in the log.
 */
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::EmitterMode;
using engine::FileUtils;
using engine::ParticleConfig;
using engine::ParticlePositionType;

namespace {

std::string read(const std::string& name) {
    return FileUtils::getInstance().getStringFromFile(engine_test::fixture(name));
}

} // namespace

TEST(ParticleConfig, ReadsGravityAndRadiusEmittersWithTheirDefaults) {
    ParticleConfig burst;
    ASSERT_TRUE(ParticleConfig::parse(read("burst.plist"), "burst.plist", burst));
    EXPECT_EQ(burst.mode, EmitterMode::Gravity);
    EXPECT_EQ(burst.positionType, ParticlePositionType::Grouped);
    EXPECT_EQ(burst.totalParticles, 30);
    EXPECT_FLOAT_EQ(burst.duration, 0.2f);
    EXPECT_FLOAT_EQ(burst.emissionRate, 60.0f); // 30 particles over a 0.5 s life
    EXPECT_FLOAT_EQ(burst.gravityY, -300.0f);
    EXPECT_FLOAT_EQ(burst.startColor.g, 0.4f);
    EXPECT_EQ(burst.blendDestination, 1);
    EXPECT_EQ(burst.textureFileName, "dot.png");
    // This emitter names a picture file, so no embedded image is expected; ring.plist below
    // carries its picture inside.
    EXPECT_TRUE(burst.textureImageData.empty());

    ParticleConfig ring;
    ASSERT_TRUE(ParticleConfig::parse(read("ring.plist"), "ring.plist", ring));
    EXPECT_EQ(ring.mode, EmitterMode::Radius);
    EXPECT_EQ(ring.positionType, ParticlePositionType::Free);
    EXPECT_FLOAT_EQ(ring.duration, -1.0f);
    EXPECT_FLOAT_EQ(ring.startRadius, 100.0f);
    EXPECT_FLOAT_EQ(ring.endSize, -1.0f);
    // The embedded texture is a gzip-compressed 4 x 4 green PNG.
    const engine::Image texture = engine::Image::loadFromMemory(ring.textureImageData, "ring.plist");
    // Stops here if the picture has the wrong width, since getPixel(2, 2) needs a picture of at
    // least 3 x 3.
    ASSERT_EQ(texture.getWidth(), 4);
    EXPECT_EQ(texture.getPixel(2, 2), (engine::Image::Pixel{0, 255, 0, 255}));
}

TEST(ParticleConfig, BadFilesAreRefusedWithALineNamingThem) {
    const std::string corruptTexture = [] {
        std::string text = read("ring.plist");
        const size_t at = text.find("H4sI"); // start of the gzip data
        // Each swap is sure to change the character and keeps it a base64 letter: 'A' becomes 'B',
        // anything else 'A'. The plist around it stays well formed, so the fault shows up only in
        // the gzip data.
        text[at + 20] = text[at + 20] == 'A' ? 'B' : 'A';
        text[at + 21] = text[at + 21] == 'A' ? 'B' : 'A';
        return text;
    }();
    const struct {
        const char* name;
        std::string text;
        // A damaged texture alone does not refuse the file: corrupt.plist is accepted, with a log
        // line and no image data.
        bool accepted;
        const char* logged;
    } cases[] = {
        {"empty.plist", "", false, "empty.plist"},
        {"html.plist", "<html><body/></html>", false, "no plist dictionary"},
        {"broken.plist", "<plist><dict><key>maxParticles</key>", false, "malformed"},
        {"none.plist", "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>", false,
         "maxParticles"},
        {"corrupt.plist", corruptTexture, true, "not valid gzip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ParticleConfig config;
        EXPECT_EQ(ParticleConfig::parse(c.text, c.name, config), c.accepted);
        // Must stop the test on failure, as lines()[0] is read next.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(config.textureImageData.empty());
    }
}
