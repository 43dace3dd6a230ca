#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/data/StageManager.h"
#include "game/scenes/T_NodeReader.h"

#include <string>
#include <vector>

namespace engine {
class EventKeyboard;
class Node;
class Scene;
namespace ui {
class ScrollView;
}
} // namespace engine

// The look back at a situation just played (ふりかえり), opened over the
// finish screen: every question in order, each on a card with the question,
// the answer chosen and its grade stamp, the character's reply to it, and,
// when that answer was not good, the good ones. The cards scroll in "list" (a finger, a flick, the wheel,
// the up and down keys); the close button (and Escape) goes back to the
// finish screen. Not the store-review
// request (ReviewLayer): this one teaches, that one asks for stars.
class AnswerReviewScene : public engine::Layer, public engine::ui::WidgetCallbackHandler {
public:
    static engine::Scene* createScene();

    // The vertical room between the pieces of a card, in design units.
    static constexpr float kCardPadding = 24.0f;
    static constexpr float kCardGap = 18.0f;
    static constexpr float kLineGap = 6.0f;
    static constexpr float kBlockGap = 16.0f;

    bool init() override;
    void onEnter() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onClickClose();

    // The scrolling list of cards (a child of "list"); null before the screen is entered.
    engine::ui::ScrollView* getList() const { return list_; }

protected:
    template <class, class>
    friend class T_NodeReader;
    AnswerReviewScene() = default;
    ~AnswerReviewScene() override = default;

private:
    // One question as the card shows it.
    struct Entry {
        int number = 0; // from 1
        std::string question;
        std::string choice;   // "" when the question has no answer chosen
        std::string reaction; // the character's reply to the choice, "" for none
        bool answered = false;
        StageManager::kScore grade = StageManager::kScoreBad;
        std::vector<std::string> goodAnswers; // shown when the choice was not good
    };

    bool onKey(const engine::EventKeyboard& key);
    static std::vector<Entry> entriesOfCurrentPlay();
    // The caption over the character's replies: "<name>のひとこと".
    std::string reactionCaption_;
    void showTitle();
    void buildList(const std::vector<Entry>& entries);
    // A card laid out from its top (y 0) down; null when its layout is missing.
    engine::Node* makeCard(const Entry& entry, float& height) const;

    bool isFirstEnter = true;
    bool closing_ = false;
    engine::ui::ScrollView* list_ = nullptr; // a child of "list"
};

class AnswerReviewSceneReader : public T_NodeReader<AnswerReviewSceneReader, AnswerReviewScene> {};
