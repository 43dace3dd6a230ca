/*
 * Shows the questions of the current play as a scrolling list of cards, built once when the screen
 * is first entered. The stage's questions are paired by index with the answers GameManager holds,
 * each pair becomes an Entry, and each Entry becomes a card laid out by a CardStack. A card's
 * height is known only after its texts are set, so the cards are all built and their heights
 * summed before the first is positioned. Inside a card y runs from 0 at the top edge down into
 * negative values, while in the scroll container the first card sits at the full content height.
 * Closing pops the scene, which brings the finish screen back.
 */
#include "game/scenes/AnswerReviewScene.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/GradeStamp.h"
#include "game/scenes/SceneBuilder.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"

#include <algorithm>

namespace {

constexpr const char* kTag = "AnswerReview";
const char* const kCardLayout = "scenes/AnswerReviewRow.csb";
const char* const kNotAnswered = "（答えていません）";

// Lays a card's pieces out from its top down: each piece's top where the
// last one ended, its x as the layout has it.
class CardStack {
public:
    explicit CardStack(engine::Node* card) : card_(card) {}

    engine::Node* piece(const std::string& name) const { return card_->getChildByName(name); }
    float top() const { return top_; }
    // Moves the cursor down without placing anything; y grows upwards, so room is subtracted. A
    // gap of 24 on a fresh card takes the cursor from 0 to -24.
    void gap(float room) { top_ -= room; }

    // A stamp at the cursor with its caption beside it, centred on it (the
    // caption alone without a stamp); the cursor below both.
    void stampRow(engine::Node* stamp, bool withStamp, const std::string& captionName,
                  const std::string& caption) {
        engine::Node* captionNode = textNode(captionName, caption);
        // Without a stamp to show, the layout's own stamp node has to be hidden, or it would stay
        // visible where the layout put it.
        if (!withStamp || !stamp) {
            if (stamp) stamp->setVisible(false);
            place(captionNode);
            return;
        }
        const float rowTop = top_;
        const float stampHeight = stamp->getBoundingBox().size.height;
        stamp->setVisible(true);
        stamp->setPositionY(rowTop);
        if (captionNode) {
            captionNode->setVisible(true);
            // Half the height difference centres the caption: a 60 high stamp with a 20 high
            // caption puts the caption's top 20 below the row's top.
            captionNode->setPositionY(rowTop - (stampHeight - captionNode->getBoundingBox().size.height) / 2);
        }
        // The row counts as high as the stamp alone, so the caption should not be the taller of
        // the two.
        top_ = rowTop - stampHeight;
    }

    // The piece at the cursor (anchored at its top), the cursor below it.
    void place(engine::Node* node) {
        // A piece the layout lacks takes no room; the next one moves up into its place.
        if (!node) return;
        node->setVisible(true);
        node->setPositionY(top_);
        // The height is read after textNode() has set the string, so a text that wraps onto more
        // lines pushes everything after it further down.
        top_ -= node->getBoundingBox().size.height;
    }
    // A text piece showing text, or a copy of it when it is already in use.
    void text(const std::string& name, const std::string& value) { place(textNode(name, value)); }

private:
    // Gives null when the name is missing or is not a Text; place() and stampRow() both accept
    // that.
    engine::Node* textNode(const std::string& name, const std::string& value) {
        auto* model = dynamic_cast<engine::ui::Text*>(piece(name));
        if (!model) return nullptr;
        // The first use of a name fills the layout's own node and later uses get copies, so an
        // earlier text is not overwritten. With three good answers, "label_good" holds the first
        // and two copies hold the others.
        if (std::find(used_.begin(), used_.end(), model) == used_.end()) {
            used_.push_back(model);
            model->setString(value);
            return model;
        }
        engine::ui::Text* copy = copyOf(*model, value);
        if (copy) card_->addChild(copy);
        return copy;
    }

    // Takes over the model's looks and x but not its y, which place() sets afterwards, nor its
    // name, so piece() goes on finding the model.
    static engine::ui::Text* copyOf(const engine::ui::Text& model, const std::string& value) {
        const engine::Label* label = model.getLabel();
        auto* copy = engine::ui::Text::create(value, label->getFontFile(), model.getFontSize());
        if (!copy) return nullptr;
        copy->setTextColor(model.getTextColor());
        // Only the width is fixed; a height of 0 leaves the text free to grow by lines.
        copy->setTextAreaSize(engine::Size(label->getDimensions().width, 0));
        copy->setTextHorizontalAlignment(label->getHorizontalAlignment());
        copy->setTextVerticalAlignment(label->getVerticalAlignment());
        copy->setAnchorPoint(model.getAnchorPoint());
        copy->setPositionX(model.getPositionX());
        return copy;
    }

    engine::Node* card_;
    // The cursor: 0 at the card's top edge, negative below it, so its negation is the height used
    // so far.
    float top_ = 0.0f;
    std::vector<engine::Node*> used_;
};

void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}

float heightOf(const engine::Node* node) { return node ? node->getBoundingBox().size.height : 0.0f; }

// The card's three slices: the middle one stretched between the two ends.
void stretchCard(const CardStack& stack, float height) {
    // The positions meet only if the top and middle slices are anchored at their upper edge and
    // the bottom slice at its lower edge. For a height of 300 with ends of 40 each, the middle
    // starts at -40 and fills 220; a middle picture 20 high is then scaled by 11.
    engine::Node* top = stack.piece("card_top");
    engine::Node* middle = stack.piece("card_middle");
    engine::Node* bottom = stack.piece("card_bottom");
    if (top) top->setPositionY(0.0f);
    if (bottom) bottom->setPositionY(-height);
    // The content height is the divisor below, so a middle slice without height is left alone.
    if (!middle || middle->getContentSize().height <= 0) return;
    // A card shorter than its two ends would give a negative scale and flip the middle slice; it
    // shrinks to nothing instead.
    const float room = std::max(0.0f, height - heightOf(top) - heightOf(bottom));
    middle->setPositionY(-heightOf(top));
    middle->setScaleY(room / middle->getContentSize().height);
}

} // namespace

engine::Scene* AnswerReviewScene::createScene() {
    const std::string path =
        GameManager::getInstance().getResourcePathWithGameType("scenes/AnswerReviewScene.csb");
    return createScreenScene<AnswerReviewScene, AnswerReviewSceneReader>("AnswerReviewSceneReader", path);
}

bool AnswerReviewScene::init() {
    if (!engine::Layer::init()) return false;
    UtilKeys::listen(this, [this](const engine::EventKeyboard& key) { return onKey(key); });
    return true;
}

// Escape closes; the up and down keys scroll a wheel's step, held down too.
bool AnswerReviewScene::onKey(const engine::EventKeyboard& key) {
    if (UtilKeys::isPress(key, engine::KeyCode::Escape)) {
        UtilKeys::press(this, "btn_close");
        return true;
    }
    const engine::KeyCode code = key.getKeyCode();
    // list_ is null until the screen is entered, and stays so when the layout has no "list"; the
    // arrow keys are then reported as unused.
    if (!list_ || (code != engine::KeyCode::Up && code != engine::KeyCode::Down)) return false;
    const float step = code == engine::KeyCode::Down ? engine::ui::ScrollView::kWheelStep
                                                     : -engine::ui::ScrollView::kWheelStep;
    list_->setScrollOffset(list_->getScrollOffset() + step);
    return true;
}

void AnswerReviewScene::onEnter() {
    engine::Layer::onEnter();
    // Entering can happen more than once in a scene's life; the flag keeps a second list from
    // being built over the first.
    if (!isFirstEnter) return;
    isFirstEnter = false;
    showTitle();
    const StageManager::StageData* stage =
        StageManager::getInstance().findStageData(GameManager::getInstance().getCurrentStageId());
    // Has to be set before buildList(), because makeCard() reads it. Without a stage or a stage
    // name the caption is just "ひとこと".
    reactionCaption_ = (stage && !stage->name.empty() ? stage->name + "の" : std::string()) + "ひとこと";
    buildList(entriesOfCurrentPlay());
}

// An unknown stage, or a situation the stage has no sections for, gives an empty list, and
// buildList() then shows "label_empty".
std::vector<AnswerReviewScene::Entry> AnswerReviewScene::entriesOfCurrentPlay() {
    const auto& game = GameManager::getInstance();
    const StageManager::StageData* stage =
        StageManager::getInstance().findStageData(game.getCurrentStageId());
    if (!stage) return {};
    const auto list = stage->sections.find(game.getCurrentSituation());
    if (list == stage->sections.end()) return {};
    const std::vector<int32_t>& answers = game.getCurrentAnswers();
    std::vector<Entry> entries;
    for (size_t i = 0; i < list->second.size(); ++i) {
        const StageManager::SectionData& section = list->second[i];
        Entry entry;
        entry.number = static_cast<int>(i) + 1;
        entry.question = section.question;
        // The answers may be fewer than the questions; a question beyond their end counts as not
        // answered.
        const int32_t choice = i < answers.size() ? answers[i] : -1;
        const auto index = static_cast<size_t>(choice);
        // The sign is tested first because -1 cast to size_t is a huge index.
        entry.answered = choice >= 0 && index < section.answers.size();
        if (entry.answered) {
            entry.choice = section.answers[index];
            entry.reaction = StageManager::reactionTo(section, choice);
            // A chosen answer that has no score of its own is graded bad.
            entry.grade = index < section.scores.size() ? section.scores[index] : StageManager::kScoreBad;
        }
        // Unanswered questions get the good answers too. With scores bad, good, good, choosing the
        // first answer lists the second and third, while choosing the second lists none.
        if (!entry.answered || entry.grade != StageManager::kScoreGood) {
            for (size_t k = 0; k < section.answers.size() && k < section.scores.size(); ++k) {
                if (section.scores[k] == StageManager::kScoreGood)
                    entry.goodAnswers.push_back(section.answers[k]);
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void AnswerReviewScene::showTitle() {
    const auto& game = GameManager::getInstance();
    const StageManager::StageData* stage =
        StageManager::getInstance().findStageData(game.getCurrentStageId());
    const std::string situation = StageManager::getSituationTitle(game.getCurrentSituation());
    UtilNode::setText(getChildByName("label_title"), stage ? stage->name + " ／ " + situation : situation);
}

// Works in two passes: the first builds and measures the cards, the second places them from the
// total height downwards.
void AnswerReviewScene::buildList(const std::vector<Entry>& entries) {
    engine::Node* frame = getChildByName("list");
    if (!frame) {
        engine::Log::error(kTag, "the layout has no \"list\": the review shows no questions");
        return;
    }
    list_ = engine::ui::ScrollView::create(frame->getContentSize());
    if (!list_) return;
    list_->setName("scroll");
    frame->addChild(list_);
    std::vector<std::pair<engine::Node*, float>> cards;
    float total = 0.0f;
    for (const Entry& entry : entries) {
        float height = 0.0f;
        engine::Node* card = makeCard(entry, height);
        // A card whose layout cannot be loaded is left out before it adds any height or gap.
        if (!card) continue;
        card->setName("card_" + std::to_string(entry.number));
        // The gap goes before every card but the first: heights of 200 and 300 give 200 + 18 + 300
        // = 518. The second pass then puts the tops at 518 and 300, so the last card ends exactly
        // at 0.
        total += (cards.empty() ? 0.0f : kCardGap) + height;
        cards.emplace_back(card, height);
    }
    if (engine::Node* empty = getChildByName("label_empty")) empty->setVisible(cards.empty());
    list_->setContentHeight(total);
    // Cards hang from their top edge, the first at the content's top.
    float top = total;
    for (const auto& [card, height] : cards) {
        card->setPosition(0.0f, top);
        list_->getContainer()->addChild(card);
        top -= height + kCardGap;
    }
}

// The order of the stack calls is the order of the pieces on the card, and height is written only
// when a card is returned.
engine::Node* AnswerReviewScene::makeCard(const Entry& entry, float& height) const {
    const std::string path = GameManager::getInstance().getResourcePathWithGameType(kCardLayout);
    engine::Node* card = engine::LayoutLoader::getInstance().createNode(path);
    if (!card) return nullptr;
    CardStack stack(card);
    stack.gap(kCardPadding);
    stack.text("label_number", std::to_string(entry.number) + "問目");
    stack.gap(kLineGap);
    stack.text("label_question", entry.question);
    stack.gap(kBlockGap);
    stack.place(stack.piece("divider"));
    stack.gap(kBlockGap);

    // The chosen answer under its stamp.
    engine::Node* grade = stack.piece("grade");
    // The picture is set before stampRow(), which measures the stamp to size the row.
    if (entry.answered) UtilNode::setSpriteImage(grade, GradeStamp::picture(entry.grade));
    stack.stampRow(grade, entry.answered, "label_choice_caption",
                   entry.answered ? std::string("あなたの答え ・ ") + GradeStamp::word(entry.grade)
                                  : "あなたの答え");
    stack.gap(kLineGap);
    stack.text("label_choice", entry.answered ? entry.choice : kNotAnswered);

    // The character's reply to it, indented under its caption.
    if (entry.reaction.empty()) {
        // Hidden pieces never pass through the stack, so they leave no hole; without hiding they
        // would show at their layout position.
        for (const char* name : {"label_reaction_caption", "label_reaction"}) hide(stack.piece(name));
    } else {
        stack.gap(kLineGap);
        stack.stampRow(nullptr, false, "label_reaction_caption", reactionCaption_);
        stack.gap(kLineGap);
        stack.text("label_reaction", entry.reaction);
    }

    // The good answers, when the chosen one was not good.
    if (entry.goodAnswers.empty()) {
        for (const char* name : {"grade_good", "label_good_caption", "label_good"}) hide(stack.piece(name));
    } else {
        stack.gap(kBlockGap);
        stack.stampRow(stack.piece("grade_good"), true, "label_good_caption", "いい答えは…");
        for (const std::string& good : entry.goodAnswers) {
            stack.gap(kLineGap);
            stack.text("label_good", good);
        }
    }
    stack.gap(kCardPadding);
    // The cursor has passed the padding at both ends by now: at -326 the card is 326 high. The
    // background can be stretched only once this is final.
    height = -stack.top();
    stretchCard(stack, height);
    return card;
}

engine::ui::WidgetCallbackHandler::ClickCallback
AnswerReviewScene::onLocateClickCallback(const std::string& callbackName) {
    return findClickHandler<AnswerReviewScene>(this, callbackName,
                                               {
                                                   {"onClickClose", &AnswerReviewScene::onClickClose},
                                               });
}

void AnswerReviewScene::onClickClose() {
    // One way back: a second press before the fade starts would pop the finish screen too.
    if (closing_) return;
    // Never reset, since the scene is on its way out. The finish screen frees its own guard when
    // it is entered again.
    closing_ = true;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    engine::Director::getInstance()->popSceneWithTransition(kScreenFadeSeconds);
}
