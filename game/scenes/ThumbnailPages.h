#pragma once

#include "engine/base/Vec2.h"

#include <functional>

namespace engine {
class Node;
class Touch;
} // namespace engine

// The pages of the stage select screen's thumbnails, a page's worth of them
// one design width right of the page before: which page shows, the slide
// of the grid from one page to another, the side arrows "btn_prev" and
// "btn_next", a dot a page in "pages", and a horizontal swipe over
// "swipe_area" that turns the page.
class ThumbnailPages {
public:
    // A horizontal drag over the grid this long turns the page.
    static constexpr float kSwipeDistance = 80.0f;
    static constexpr float kSlideSeconds = 0.25f;

    using Allowed = std::function<bool()>;
    using Shown = std::function<void()>;

    ThumbnailPages() = default;
    // The swipe listener and the slide hold on to this object.
    ThumbnailPages(const ThumbnailPages&) = delete;
    ThumbnailPages& operator=(const ThumbnailPages&) = delete;

    // screen holds the controls named above, thumbnails the grid: children
    // named by stage number, the first page where the container stands.
    void attach(engine::Node* screen, engine::Node* thumbnails);
    // pageSize thumbnails fill a page (at least 1), stageCount stages the pages.
    void arrange(int pageSize, int stageCount);
    // One dot a page, spread over the dots' node and drawn smaller when many
    // must share it; none, and the node hidden, for a single page.
    void makeDots();
    // Swipes turn the page while mayTurn says so.
    void listenForSwipes(Allowed mayTurn);
    // Called after every page shown (also when it did not change).
    void setOnShown(Shown onShown) { onShown_ = std::move(onShown); }

    // The page's thumbnails, arrows and dot; with slide, the grid slides from
    // the page shown to it.
    void show(int page, bool slide);
    // An arrow's press: the next page in step's direction, with the tap's sound.
    void turn(int step);

    int pageOf(int stageId) const;
    int page() const { return page_; }
    int count() const { return pageCount_; }
    int pageSize() const { return pageSize_; }
    int stageCount() const { return stageCount_; }
    bool isArranged() const { return thumbnails_ && pageSize_ > 0; }
    // True from a swipe until the next frame, so that its release taps nothing.
    bool justSwiped() const { return swiped_; }

private:
    void onSwipeEnded(const engine::Touch& touch);
    void showOnly(int page, int alsoPage);
    void drawControls();

    engine::Node* screen_ = nullptr;
    engine::Node* thumbnails_ = nullptr;
    engine::Vec2 origin_;
    int pageSize_ = 0;
    int pageCount_ = 1;
    int page_ = 0;
    int stageCount_ = 0;
    Allowed mayTurn_;
    Shown onShown_;
    engine::Vec2 swipeStart_;
    bool swiped_ = false;
};
