/*
 * Deletes an object when its last reference is released, and lets the pool take over one reference
 * without changing the count.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
