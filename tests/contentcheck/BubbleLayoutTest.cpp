#include "contentcheck/BubbleLayout.h"
#include "contentcheck/ReviewLayout.h"
#include "support/FileText.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kGenerated = std::string(QUILLMERE_BINARY_DIR) + "/resources/";

std::string readFile(const std::string& path) { return readFileText(path); }

// Width and height from a PNG's header.
engine::Size pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24) return {};
    const auto at = [&](size_t i) {
        return static_cast<float>((static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 24) |
                                  (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 16) |
                                  (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 8) |
                                  static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 3])));
    };
    return {at(16), at(20)};
}

const rapidjson::Value* child(const rapidjson::Value& node, const char* name) {
    if (!node.HasMember("children")) return nullptr;
    for (const auto& each : node["children"].GetArray()) {
        if (each.HasMember("name") && std::string(each["name"].GetString()) == name) return &each;
    }
    return nullptr;
}

} // namespace

// The checker measures text in the bubbles the play screen shows: the sizes
// it assumes are those of the pictures the layout of every volume names.
TEST(BubbleLayout, MatchesThePicturesOfThePlayScreen) {
    for (const char* volume : {"Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"}) {
        SCOPED_TRACE(volume);
        rapidjson::Document layout;
        layout.Parse(readFile(kGenerated + "layouts/" + volume + "/scenes/PlayScene.csb").c_str());
        ASSERT_TRUE(layout.IsObject() && layout.HasMember("root"));
        const rapidjson::Value& root = layout["root"];
        const rapidjson::Value* items = child(root, "items");
        const rapidjson::Value* date = child(root, "places_date");
        ASSERT_TRUE(items && date);
        const struct {
            const rapidjson::Value* node;
            const BubbleLayout::Bubble& bubble;
        } bubbles[] = {
            {child(root, "question"), BubbleLayout::kChatQuestion},
            {child(*date, "question"), BubbleLayout::kDateQuestion},
            {child(*items, "item_1"), BubbleLayout::kAnswer},
        };
        for (const auto& b : bubbles) {
            SCOPED_TRACE(b.bubble.name);
            ASSERT_NE(b.node, nullptr);
            const engine::Size size = pngSize(kGenerated + (*b.node)["image"].GetString());
            EXPECT_EQ(size.width, b.bubble.size.width);
            EXPECT_EQ(size.height, b.bubble.size.height);
        }
    }
}

// The checker measures the answer review's texts in labels as wide as the
// card layout's, at the bubbles' font and size, in every volume.
TEST(ReviewLayout, MatchesTheCardsOfTheAnswerReview) {
    for (const char* volume : {"Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"}) {
        SCOPED_TRACE(volume);
        rapidjson::Document layout;
        layout.Parse(readFile(kGenerated + "layouts/" + volume + "/scenes/AnswerReviewRow.csb").c_str());
        ASSERT_TRUE(layout.IsObject() && layout.HasMember("root"));
        const struct {
            const char* name;
            const ReviewLayout::Slot& slot;
        } texts[] = {
            {"label_question", ReviewLayout::kQuestion},
            {"label_choice", ReviewLayout::kAnswer},
            {"label_good", ReviewLayout::kAnswer},
            {"label_reaction", ReviewLayout::kReaction},
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.name);
            const rapidjson::Value* node = child(layout["root"], t.name);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ((*node)["size"][0].GetDouble(), t.slot.width);
            EXPECT_EQ((*node)["fontSize"].GetInt(), BubbleLayout::kFontSize);
            EXPECT_EQ(std::string((*node)["font"].GetString()), BubbleLayout::kFont);
        }
    }
}

// The character card sets the personality on its own line in the bubbles'
// font and size, as wide as the checker measures it, in every volume.
TEST(BubbleLayout, MatchesTheCharacterCardsPersonalityLine) {
    for (const char* volume : {"Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"}) {
        SCOPED_TRACE(volume);
        rapidjson::Document layout;
        layout.Parse(readFile(kGenerated + "layouts/" + volume + "/layers/ProfileLayer.csb").c_str());
        ASSERT_TRUE(layout.IsObject() && layout.HasMember("root"));
        const rapidjson::Value* frame = child(layout["root"], "frame");
        ASSERT_NE(frame, nullptr);
        const rapidjson::Value* line = child(*frame, "label_personality");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ((*line)["size"][0].GetFloat(), BubbleLayout::kCardPersonality.width);
        EXPECT_EQ((*line)["fontSize"].GetInt(), BubbleLayout::kFontSize);
        EXPECT_EQ(std::string((*line)["font"].GetString()), BubbleLayout::kFont);
    }
}

// The character's replies and closing lines are measured in the balloons of
// the result and finish screens: the sizes are those of the pictures their
// layouts name, in every volume (the result balloon less the grade picture's
// room at its top; the finish balloon's width less the bubbles' margin).
TEST(BubbleLayout, MatchesTheBalloonsOfTheResultAndFinishScreens) {
    for (const char* volume : {"Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"}) {
        SCOPED_TRACE(volume);
        rapidjson::Document result;
        result.Parse(readFile(kGenerated + "layouts/" + volume + "/scenes/ResultScene.csb").c_str());
        ASSERT_TRUE(result.IsObject() && result.HasMember("root"));
        const rapidjson::Value* balloon = child(result["root"], "fukidashi");
        ASSERT_NE(balloon, nullptr);
        const engine::Size resultSize = pngSize(kGenerated + (*balloon)["image"].GetString());
        EXPECT_EQ(resultSize.width, BubbleLayout::kReaction.size.width);
        EXPECT_EQ(resultSize.height, BubbleLayout::kReaction.size.height + BubbleLayout::kResultIconRoom);

        rapidjson::Document finish;
        finish.Parse(readFile(kGenerated + "layouts/" + volume + "/scenes/FinishScene.csb").c_str());
        ASSERT_TRUE(finish.IsObject() && finish.HasMember("root"));
        const rapidjson::Value* capture = child(finish["root"], "container_capture");
        ASSERT_NE(capture, nullptr);
        const rapidjson::Value* score = child(*capture, "fukidashi");
        ASSERT_NE(score, nullptr);
        const engine::Size finishSize = pngSize(kGenerated + (*score)["image"].GetString());
        EXPECT_EQ(finishSize.width - 40, BubbleLayout::kFinishClosing.width);
    }
}
