/*
 * Keeps borrowed objects alive until the next drain; an object added twice is released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> held;
    // Swapped out first, since a release may run a destructor that autoreleases more objects into
    // objects_.
    held.swap(objects_);
    for (Ref* object : held) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
