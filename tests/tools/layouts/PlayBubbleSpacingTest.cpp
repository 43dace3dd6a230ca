// The play screen of every volume, in the phone chat and on the date: what
// each picture draws (its opaque pixels, tails included) stands clear of the
// other bubbles and of the frame's rim, and the chat's avatar shows whole.
#include "DrawnBox.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/PlayScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Air that must stay between two drawn things.
constexpr float kClearance = 4.0f;

const struct Volume {
    StageManager::kGameType type;
    const char* key;
} kVolumes[] = {
    {StageManager::kDate1, "data_date_1"},     {StageManager::kDate2, "data_date_2"},
    {StageManager::kDate3, "data_date_3"},     {StageManager::kFriend1, "data_friend_1"},
    {StageManager::kFriend2, "data_friend_2"}, {StageManager::kFriend3, "data_friend_3"},
};

// One character with two questions in each situation.
std::string stageFile(const char* key) {
    std::string sections;
    for (const int type : {1, 1, 2, 2}) {
        if (!sections.empty()) sections += ", ";
        sections += "{\"sectionId\": 1, \"type\": " + std::to_string(type) +
                    ", \"text_question\": \"質問\", \"text_answer_1\": \"答え\", \"text_answer_2\": \"答え\","
                    " \"text_answer_3\": \"答え\", \"text_answer_4\": \"答え\"}";
    }
    return std::string("{\"") + key +
           "\": [{\"stageId\": 1, \"charaId\": 1, \"first_open\": 1, \"gender\": 2, \"section\": [" +
           sections + "]}]}";
}

// The frame's window: the transparent run through the picture's centre, both ways.
DrawnBox windowOf(const engine::Node* frame) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(frame);
    EXPECT_TRUE(sprite && sprite->getTexture());
    if (!sprite || !sprite->getTexture()) return {};
    const engine::Image& picture = sprite->getTexture()->getImage();
    const int cx = picture.getWidth() / 2, cy = picture.getHeight() / 2;
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && picture.getPixel(left - 1, cy).a == 0) --left;
    while (right + 1 < picture.getWidth() && picture.getPixel(right + 1, cy).a == 0) ++right;
    while (top > 0 && picture.getPixel(cx, top - 1).a == 0) --top;
    while (bottom + 1 < picture.getHeight() && picture.getPixel(cx, bottom + 1).a == 0) ++bottom;
    return DrawnBox::ofPictureRows(frame, picture.getHeight(), left, right, top, bottom);
}

TEST(PlayBubbleSpacing, NoTailTouchesAnotherBubbleOrTheFrameInAnyVolume) {
    GameHarness game;
    for (const Volume& volume : kVolumes) {
        for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
            SCOPED_TRACE(std::string(volume.key) +
                         (situation == StageManager::kSituationLine ? " chat" : " date"));
            game.writeStageFile(stageFile(volume.key));
            StageManager::getInstance().reset();
            GameManager::getInstance().setGameType(volume.type);
            GameManager::getInstance().setCurrentStageId(1, situation);
            GameManager::getInstance().incrementCurrentSectionIndex(); // the second question: no start card
            game.runScene(PlayScene::createScene());
            game.advance(0.5); // the bubbles have popped in

            const DrawnBox window = windowOf(game.findNode("frame"));
            std::vector<std::pair<std::string, DrawnBox>> drawn{
                {"question", DrawnBox::ofPicture(game.findNode("question"))}};
            for (int i = 1; i <= 4; ++i) {
                const std::string name = "items/item_" + std::to_string(i);
                drawn.emplace_back(name, DrawnBox::ofPicture(game.findNode(name)));
            }
            if (situation == StageManager::kSituationLine) {
                // The avatar pulses by squeezing towards its top: its full size counts.
                drawn.emplace_back("chara", DrawnBox::ofPicture(game.findNode("chara")));
            }
            for (size_t a = 0; a < drawn.size(); ++a) {
                EXPECT_TRUE(drawn[a].second.inside(window, kClearance))
                    << drawn[a].first << " " << drawn[a].second << " reaches the frame's rim " << window;
                for (size_t b = a + 1; b < drawn.size(); ++b) {
                    EXPECT_TRUE(drawn[a].second.clearOf(drawn[b].second, kClearance))
                        << drawn[a].first << " " << drawn[a].second << " touches " << drawn[b].first << " "
                        << drawn[b].second;
                }
            }
        }
    }
}

} // namespace
