/*
 * Compares the slot widths, font and font size the checker measures with against the generated
 * answer review row of six volumes. Each layout is parsed as JSON and its labels are looked up by
 * name directly under the root, so a layout change that the checker's constants do not follow
 * fails here.
 */
#include "BubbleLayout.h"
#include "ReviewLayout.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kGenerated = std::string(QUILLMERE_BINARY_DIR) + "/resources/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at direct children only and returns the first match, or null when there is none.
const rapidjson::Value* child(const rapidjson::Value& node, const char* name) {
    if (!node.HasMember("children")) return nullptr;
    for (const auto& each : node["children"].GetArray()) {
        if (each.HasMember("name") && std::string(each["name"].GetString()) == name) return &each;
    }
    return nullptr;
}

} // namespace

// The checker measures the answer review's texts in labels as wide as the
// card layout's, at the bubbles' font and size, in every volume.
TEST(ReviewLayout, MatchesTheCardsOfTheAnswerReview) {
    for (const char* volume : {"Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"}) {
        SCOPED_TRACE(volume);
        rapidjson::Document layout;
        layout.Parse(readFile(kGenerated + "layouts/" + volume + "/scenes/AnswerReviewRow.csb").c_str());
        // A file that could not be read gives empty text, which fails here before the root is
        // accessed.
        ASSERT_TRUE(layout.IsObject() && layout.HasMember("root"));
        const struct {
            const char* name;
            const ReviewLayout::Slot& slot;
        } texts[] = {
            {"label_question", ReviewLayout::kQuestion},
            {"label_choice", ReviewLayout::kAnswer},
            {"label_good", ReviewLayout::kAnswer},
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.name);
            const rapidjson::Value* node = child(layout["root"], t.name);
            ASSERT_NE(node, nullptr);
            // The first element of size is the width; the height is not compared.
            EXPECT_EQ((*node)["size"][0].GetDouble(), t.slot.width);
            EXPECT_EQ((*node)["fontSize"].GetInt(), BubbleLayout::kFontSize);
            EXPECT_EQ(std::string((*node)["font"].GetString()), BubbleLayout::kFont);
        }
    }
}
