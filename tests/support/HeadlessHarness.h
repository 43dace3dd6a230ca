#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

class TempWritableDir;

// Drives the engine without a window: a fresh Director on a manual clock, a
// frame size, a temporary writable directory and key-value store, and
// touches injected in design coordinates, keys pressed. Everything is reset when the
// harness is made and again when it goes.
class HeadlessHarness {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // Design 640 x 1136 shown in a frame of the same size unless changed.
    HeadlessHarness();
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    void setFrameSize(float width, float height);
    const TempWritableDir& writableDir() const { return *writableDir_; }

    // Runs (or replaces with) the scene and plays one frame of no time so that
    // it is entered.
    void runScene(engine::Scene* scene);
    // Steps frames of 1/60 s until exactly seconds of engine time have passed
    // (the last step is shorter when needed). advance(0) plays one frame of no time.
    void advance(double seconds);
    // One frame of 1/60 s.
    void frame() { advance(kFrameTime); }
    // Plays frames of 1/60 s, pausing a millisecond of real time between
    // them, until condition holds (true) or realSeconds of wall-clock time
    // have passed (false). For work that finishes on another thread (HTTP,
    // file saving) and comes back through the main-thread queue.
    bool runUntil(const std::function<bool()>& condition, double realSeconds = 10.0);
    // Engine time, as the sum of the frame times fed so far.
    double now() const;

    void press(const engine::Vec2& designPoint);
    void move(const engine::Vec2& designPoint);
    void release(const engine::Vec2& designPoint);
    void cancel(const engine::Vec2& designPoint);
    void tap(const engine::Vec2& designPoint);
    // The mouse wheel turned over a point by notches (y > 0: away from the
    // player); true when a listener took it.
    bool wheel(const engine::Vec2& designPoint, float scrollY, float scrollX = 0);
    // A key pressed as the desktop window delivers it; true when a listener took it.
    bool pressKey(engine::KeyCode key, engine::KeyModifiers modifiers = {});

    // The node at a path of names ("section/btn_line") below the running
    // scene, as Node::findDescendant finds it. Null when not found.
    engine::Node* findNode(const std::string& path) const;
    // The world (design) position of the centre of a node's content.
    static engine::Vec2 worldCenter(const engine::Node* node);
    // Taps the centre of the node at path; false when there is no such node.
    bool tapNode(const std::string& path);

private:
    void resetEngine();

    std::unique_ptr<TempWritableDir> writableDir_;
    double fedTime_ = 0.0;
};
