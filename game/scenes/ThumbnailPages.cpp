/*
 * Shows a long row of thumbnails a page at a time by moving their common parent node sideways, one
 * design width per page. The nodes are attached first, then the page size and stage count are set,
 * and only then can a page be shown. Swipes and button turns both end in show(), which keeps the
 * current page, the visible thumbnails, the buttons and the dots in step. A flag shared by the
 * swipe and the button turn keeps one release from counting twice.
 */
#include "game/scenes/ThumbnailPages.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/app/DesignSize.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/util/UtilNode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kDotOn = "images/stage_select/page_dot_on.png";
constexpr const char* kDotOff = "images/stage_select/page_dot_off.png";

std::string volumePicture(const char* path) {
    return GameManager::getInstance().getResourcePathWithGameType(path);
}

} // namespace

void ThumbnailPages::attach(engine::Node* screen, engine::Node* thumbnails) {
    screen_ = screen;
    thumbnails_ = thumbnails;
}

void ThumbnailPages::arrange(int pageSize, int stageCount) {
    pageSize_ = std::max(pageSize, 1);
    stageCount_ = std::max(stageCount, 0);
    // Rounds up: 13 stages at 6 a page give (13 + 5) / 6 = 3 pages. No stages still give one page,
    // so clamping a page to the last one stays valid.
    pageCount_ = std::max(1, (stageCount_ + pageSize_ - 1) / pageSize_);
    // Page offsets are measured from here, so the node must stand at its first page's position
    // when this runs.
    if (thumbnails_) origin_ = thumbnails_->getPosition();
}

void ThumbnailPages::makeDots() {
    engine::Node* dots = UtilNode::child(screen_, "pages");
    if (!dots) return;
    dots->setVisible(pageCount_ > 1);
    if (pageCount_ < 2) return;
    constexpr float kDotSpacing = 28.0f;
    const engine::Size room = dots->getContentSize();
    // Dots close up when the room is narrow, and shrink by the same ratio: 10 pages in a width of
    // 140 get spacing 14 and scale 0.5.
    const float spacing = std::min(kDotSpacing, room.width / static_cast<float>(pageCount_));
    for (int page = 0; page < pageCount_; ++page) {
        engine::Sprite* dot = engine::Sprite::create(volumePicture(kDotOff));
        dot->setName("dot_" + std::to_string(page + 1));
        dot->setScale(spacing / kDotSpacing);
        dot->setPosition(room.width / 2 +
                             (static_cast<float>(page) - static_cast<float>(pageCount_ - 1) / 2) * spacing,
                         room.height / 2);
        dots->addChild(dot);
    }
}

// The listener sits on the swipe area, drawn over the thumbnails, and shares the touch with them.
void ThumbnailPages::listenForSwipes(Allowed mayTurn) {
    mayTurn_ = std::move(mayTurn);
    engine::Node* area = UtilNode::child(screen_, "swipe_area");
    if (!area) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, area](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch unclaimed, so onTouchEnded isn't called for it.
        if (pageCount_ < 2) return false;
        swipeStart_ = touch->getLocation();
        // A bounding box is in the parent's coordinates, hence the conversion through the parent
        // and not the area itself.
        return area->getBoundingBox().containsPoint(area->getParent()->convertToNodeSpace(swipeStart_));
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onSwipeEnded(*touch); };
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, area);
}

void ThumbnailPages::onSwipeEnded(const engine::Touch& touch) {
    const engine::Vec2 travel = touch.getLocation() - swipeStart_;
    // Short, mostly vertical and exactly diagonal movements don't turn the page.
    if (std::fabs(travel.x) < kSwipeDistance || std::fabs(travel.x) <= std::fabs(travel.y)) return;
    // The thumbnail under the finger hears this release after us.
    swiped_ = true;
    // The zero delay leaves the flag up for the rest of this release and clears it on a later
    // scheduler update.
    screen_->scheduleOnce([this](float) { swiped_ = false; }, 0, "swipe_ended");
    if (mayTurn_ && !mayTurn_()) return;
    const int step = travel.x < 0 ? 1 : -1;
    if (page_ + step < 0 || page_ + step >= pageCount_) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    show(page_ + step, true);
}

int ThumbnailPages::pageOf(int stageId) const {
    if (pageSize_ == 0 || stageId < 1) return 0;
    // Stage ids start at 1: with 6 a page, stage 6 is on page 0 and stage 7 on page 1. Ids past
    // the end count as the last page.
    return std::min((stageId - 1) / pageSize_, pageCount_ - 1);
}

void ThumbnailPages::show(int page, bool slide) {
    if (!isArranged()) return;
    page = std::clamp(page, 0, pageCount_ - 1);
    const int from = page_;
    page_ = page;
    const engine::Vec2 target = origin_ - engine::Vec2(static_cast<float>(page) * DesignSize::kWidth, 0);
    // Stops a slide still under way together with its closing callback; a new slide starts from
    // wherever the node stands.
    thumbnails_->stopAllActions();
    if (slide && from != page) {
        // Both the page leaving and the page arriving must be visible while the node moves; the
        // callback hides the old one at the end.
        showOnly(page, from);
        thumbnails_->runAction(engine::Sequence::create({
            engine::MoveTo::create(kSlideSeconds, target),
            engine::CallFunc::create([this] { showOnly(page_, page_); }),
        }));
    } else {
        showOnly(page, page);
        thumbnails_->setPosition(target);
    }
    drawControls();
    // Called at once, so during a slide it runs as the movement starts, not when it ends.
    if (onShown_) onShown_();
}

void ThumbnailPages::turn(int step) {
    if (swiped_) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    // No range check is needed, as show() clamps the page.
    show(page_ + step, true);
}

void ThumbnailPages::showOnly(int page, int alsoPage) {
    for (int stageId = 1; stageId <= stageCount_; ++stageId) {
        const int on = pageOf(stageId);
        // Thumbnails are found by stage number as name; a number without a node is skipped.
        if (engine::Node* thumbnail = thumbnails_->getChildByName(std::to_string(stageId)))
            thumbnail->setVisible(on == page || on == alsoPage);
    }
}

void ThumbnailPages::drawControls() {
    if (engine::Node* previous = UtilNode::child(screen_, "btn_prev")) previous->setVisible(page_ > 0);
    if (engine::Node* next = UtilNode::child(screen_, "btn_next")) next->setVisible(page_ + 1 < pageCount_);
    engine::Node* dots = UtilNode::child(screen_, "pages");
    for (int each = 0; each < pageCount_; ++each) {
        UtilNode::setSpriteImage(UtilNode::child(dots, "dot_" + std::to_string(each + 1)),
                                 volumePicture(each == page_ ? kDotOn : kDotOff));
    }
}
