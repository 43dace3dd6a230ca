#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one reference to each object handed to it and releases them all when
// drained. The director drains the pool at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every held reference; objects autoreleased while draining are
    // held until the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine
