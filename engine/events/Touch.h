#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger (or the mouse) on the screen, in design coordinates.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The new location; the old one becomes the previous location.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

protected:
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace engine
