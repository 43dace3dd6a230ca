/*
 * Checks the game's generated PNG files against a table of expected sizes. The manifest supplies
 * the paths, ruleFor picks the first table entry whose pattern fits a path, and PngFile::inspect
 * reads the size, bit depth and alpha from the file's bytes. A separate list of names guards
 * against pictures missing from the manifest, and damaged copies of one good file show that
 * inspect does report errors. The table is constant, but its order matters, because narrow
 * patterns must stand before the wide ones that also fit.
 */
#include "PngFile.h"
#include "ResourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace resource_tree;

namespace {

// A rule fixes the exact size, but needsAlpha works one way only: true demands an alpha channel,
// while false accepts a picture with or without one.
struct PictureRule {
    const char* pattern; // '*' stands for one path segment or part of one
    std::uint32_t width;
    std::uint32_t height;
    bool needsAlpha; // drawn over other art: buttons, characters, icons
};

// The size of every kind of picture the game draws, first match wins. A new picture needs a rule here.
const PictureRule kRules[] = {
    {"Common/images/splash.png", 640, 1136, false},
    {"Common/images/bg/*.png", 640, 1136, false},
    {"Common/images/top/bg.png", 640, 1136, false},
    {"Common/images/top/logo.png", 580, 260, true},
    {"Common/images/top/btn_date*.png", 280, 212, true},
    {"Common/images/top/btn_friend*.png", 280, 212, true},
    {"Common/images/top/btn_music_*.png", 104, 104, true},
    {"Common/images/top/btn_info.png", 104, 104, true},
    {"Common/images/top/btn_review.png", 220, 88, true},
    {"Common/images/top/btn_rakuten.png", 220, 88, true},
    {"Common/images/top/frame_heart.png", 300, 84, true},
    {"Common/images/top/badge.png", 48, 48, true},
    {"Common/images/top/heart_*.png", 56, 56, true},
    {"Common/images/dialog/btn_*.png", 240, 96, true},
    {"Common/images/dialog/frame.png", 560, 360, true},
    {"Common/images/chara/*/chara.png", 480, 800, true},
    {"Common/images/chara/*/icon.png", 160, 160, true},
    {"Common/images/chara/*/phone.png", 480, 480, true},
    {"*/images/stage_select/lock.png", 72, 84, true},
    {"*/images/stage_select/heart_small_*.png", 40, 40, true},
    {"*/images/stage_select/heart_*.png", 64, 64, true},
    {"*/images/play/btn_music_*.png", 104, 104, true},
    {"*/images/stage_select/bg.png", 640, 1136, false},
    {"*/images/stage_select/header.png", 640, 150, true},
    {"*/images/stage_select/btn_title.png", 180, 86, true},
    {"*/images/stage_select/frame_heart.png", 220, 76, true},
    {"*/images/stage_select/section.png", 600, 410, true},
    {"*/images/stage_select/btn_*.png", 270, 110, true},
    {"*/images/stage_select/date_off.png", 270, 110, true},
    {"*/images/stage_select/angel.png", 200, 220, true},
    {"*/images/stage_select/page_prev.png", 44, 120, true},
    {"*/images/stage_select/page_next.png", 44, 120, true},
    {"*/images/stage_select/page_dot_*.png", 20, 20, true},
    {"*/images/play/frame_*.png", 640, 1136, true},
    {"*/images/play/question.png", 580, 180, true},
    {"*/images/play/item.png", 580, 118, true},
    {"*/images/play/answer.png", 580, 230, true},
    {"*/images/play/btn_decision.png", 260, 100, true},
    {"*/images/play/btn_rethink.png", 260, 100, true},
    {"*/images/play/btn_*.png", 104, 104, true},
    {"*/images/play/rest.png", 200, 64, true},
    {"*/images/start/ribbon.png", 560, 120, true},
    {"*/images/profile/frame.png", 600, 440, true},
    {"*/images/result/fukidashi.png", 300, 280, true},
    {"*/images/result/btn_ok.png", 280, 100, true},
    {"*/images/result/btn_report.png", 210, 76, true},
    {"*/images/next/bg.png", 640, 1136, false},
    {"*/images/next/fukidashi.png", 460, 200, true},
    {"*/images/next/btn_*.png", 320, 100, true},
    {"*/images/finish/bg.png", 640, 1136, false},
    {"*/images/finish/fukidashi.png", 440, 280, true},
    {"*/images/finish/ribbon.png", 440, 110, true},
    {"*/images/finish/btn_*.png", 152, 90, true},
    {"*/images/answer_review/bg.png", 640, 1136, false},
    {"*/images/answer_review/ribbon.png", 440, 110, true},
    {"*/images/answer_review/card_top.png", 600, 32, true},
    {"*/images/answer_review/card_middle.png", 600, 4, false},
    {"*/images/answer_review/card_bottom.png", 600, 32, true},
    {"*/images/answer_review/divider.png", 544, 4, true},
    {"*/images/answer_review/btn_close.png", 280, 100, true},
    {"Common/images/review/panel.png", 540, 460, true},
    {"Common/images/review/btn_*.png", 240, 96, true},
    {"particles/heart_particle.png", 64, 64, true},
    {"*/images/result/bg_*.png", 640, 1136, false},
    {"*/images/result/*.png", 200, 200, true},
};

bool matches(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') {
        for (const char* t = text;; ++t) {
            if (matches(pattern + 1, t)) return true;
            if (*t == '\0' || *t == '/') return false;
        }
    }
    // The pattern is not at its end here, so equal characters mean the text is not either, and
    // stepping both forward stays inside the strings.
    return *pattern == *text && matches(pattern + 1, text + 1);
}

// The first match wins, so heart_small_on_2.png gets 40 by 40 from "heart_small_*" although
// "heart_*", with 64 by 64, fits it too. The result points into the constant table and is null
// when no pattern fits.
const PictureRule* ruleFor(const std::string& rel) {
    for (const PictureRule& rule : kRules) {
        if (matches(rule.pattern, rel.c_str())) return &rule;
    }
    return nullptr;
}

std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const std::string& rel : manifest()) {
        if (endsWith(rel, ".png")) out.push_back(rel);
    }
    return out;
}

} // namespace

// The size test walks only what the manifest lists and would not notice an absent picture, so
// these names are looked up one by one.
TEST(GeneratedPictures, IncludeEveryPictureTheGameLoadsByName) {
    const std::vector<std::string> listed = manifest();
    for (const char* rel :
         {"Common/images/splash.png", "Common/images/top/btn_music_on.png",
          "Common/images/top/btn_music_off.png", "Common/images/dialog/btn_ok.png",
          "Common/images/dialog/btn_close.png", "Common/images/dialog/btn_cancel.png",
          "Friend3/images/stage_select/lock.png", "Date1/images/stage_select/heart_small_on_2.png",
          "Date2/images/stage_select/heart_off.png", "Friend1/images/play/btn_music_off.png",
          "Date3/images/result/bg_bad.png", "Friend2/images/result/good.png"}) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), rel), listed.end()) << rel;
    }
}

TEST(GeneratedPictures, EveryPictureIsAWholePngOfItsStatedSize) {
    const std::vector<std::string> all = pictures();
    // Without a lower limit, an empty manifest would let the loop below pass without checking a
    // picture.
    ASSERT_GT(all.size(), 40u) << "the manifest lists too few pictures";
    for (const std::string& rel : all) {
        SCOPED_TRACE(rel);
        const PictureRule* rule = ruleFor(rel);
        ASSERT_NE(rule, nullptr) << "no size stated for this picture";
        const PngFile png = PngFile::inspect(readBytes(generatedPath(rel)));
        // Must come before the fields are compared: a failed inspection returns a new object with
        // only the error set, not what was read so far.
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(png.width, rule->width);
        EXPECT_EQ(png.height, rule->height);
        EXPECT_EQ(png.bitDepth, 8);
        if (rule->needsAlpha) {
            EXPECT_TRUE(png.hasAlpha());
        }
    }
}

// The checker itself must notice damaged files, or the test above proves nothing.
TEST(GeneratedPictures, CheckerRejectsDamagedFiles) {
    const std::vector<std::uint8_t> good = readBytes(generatedPath("Common/images/top/badge.png"));
    // The starting file has to pass, or the errors below could not be put down to the damage.
    ASSERT_EQ(PngFile::inspect(good).error, "");

    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> flipped = good;
    // Flips a single bit. In a chunk's type or data, such a change makes the stored CRC disagree.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<std::uint8_t> trailing = good;
    // The chunks are still whole, so only the check for bytes after IEND can catch this one.
    trailing.push_back(0);
    std::vector<std::uint8_t> notPng = good;
    notPng[1] = 'J';

    for (const auto& [name, bytes] : {std::pair{"truncated", truncated}, std::pair{"flipped byte", flipped},
                                      std::pair{"trailing byte", trailing}, std::pair{"signature", notPng}}) {
        EXPECT_NE(PngFile::inspect(bytes).error, "") << name;
    }
}
