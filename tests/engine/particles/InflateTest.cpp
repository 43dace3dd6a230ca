/*
 * Checks gzip decompression against one small compressed picture: it must come out whole, and each
 * damaged or over-limit case must be refused with a fitting reason and no output.
 */
#include "engine/particles/Inflate.h"
#include "support/FileText.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using engine::Inflate;

namespace {

// A 4 x 4 PNG of 72 bytes, gzip-compressed as particle editors do.
std::vector<uint8_t> compressedTexture() {
    return readFileBytes(engine_test::fixture("embedded_texture.gz"));
}

constexpr size_t kTextureSize = 72;

} // namespace

TEST(Inflate, GivesTheWholeMemberUpToTheLimit) {
    const std::vector<uint8_t> input = compressedTexture();
    ASSERT_GT(input.size(), 18u);
    // The second limit equals the result exactly, so the limit is inclusive: 72 bytes pass at 72
    // and fail at 71 in the test below.
    for (const size_t limit : {Inflate::kMaxOutput, kTextureSize}) {
        std::vector<uint8_t> output;
        std::string why;
        ASSERT_TRUE(Inflate::gunzip(input, output, why, limit)) << why;
        ASSERT_EQ(output.size(), kTextureSize);
        EXPECT_EQ(std::string(output.begin() + 1, output.begin() + 4), "PNG");
    }
}

TEST(Inflate, RefusesDamagedShortLongAndOversizedData) {
    const std::vector<uint8_t> good = compressedTexture();
    // The edits reach back eight bytes from the end, so an empty or tiny fixture has to stop the
    // test here.
    ASSERT_GT(good.size(), 18u);
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    // A gzip member ends with four bytes of checksum and then four of length, hence the offsets 8
    // and 4. Flipping one bit with ^ 0x01 is sure to change the byte.
    const struct {
        const char* name;
        Edit edit;
        size_t limit;
        const char* why;
    } cases[] = {
        {"empty", [](auto& d) { d.clear(); }, Inflate::kMaxOutput, "no gzip header"},
        {"not gzip", [](auto& d) { d[0] = 0x89; }, Inflate::kMaxOutput, "no gzip header"},
        {"cut in half", [](auto& d) { d.resize(d.size() / 2); }, Inflate::kMaxOutput, "ends early"},
        {"no size at the end", [](auto& d) { d.resize(d.size() - 4); }, Inflate::kMaxOutput, "ends early"},
        {"damaged checksum", [](auto& d) { d[d.size() - 8] ^= 0x01; }, Inflate::kMaxOutput, "check"},
        {"damaged size", [](auto& d) { d[d.size() - 4] ^= 0x01; }, Inflate::kMaxOutput, "check"},
        {"a byte after it", [](auto& d) { d.push_back(0); }, Inflate::kMaxOutput, "bytes follow"},
        {"beyond the limit", [](auto&) {}, kTextureSize - 1, "more than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> input = good;
        c.edit(input);
        // Starts filled, so the last check proves that a refusal empties the output and does not
        // just leave it alone.
        std::vector<uint8_t> output{1, 2, 3};
        std::string why;
        EXPECT_FALSE(Inflate::gunzip(input, output, why, c.limit));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(output.empty());
    }
}
