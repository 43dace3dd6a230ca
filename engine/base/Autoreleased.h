#pragma once

#include "engine/base/Ref.h"

#include <type_traits>
#include <utility>

namespace engine {

// Takes a freshly made object (null when out of memory), runs its init step and
// hands it back autoreleased, or releases it and gives null when the step fails.
// The init step is written inside the class's own create(), so it may reach a
// private or protected init.
template <typename T, typename Init>
T* autoreleased(T* object, Init&& init) {
    static_assert(std::is_base_of_v<Ref, T>, "autoreleased() takes reference-counted objects");
    if (!object) return nullptr;
    if (!std::forward<Init>(init)(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// For objects whose constructor is their whole set-up.
template <typename T>
T* autoreleased(T* object) {
    return autoreleased(object, [](T&) { return true; });
}

} // namespace engine
