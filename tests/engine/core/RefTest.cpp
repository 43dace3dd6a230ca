/*
 * Checks that reference counts, RefPtr and the autorelease pool agree on when an object dies.
 * Destructors add to a counter in the test, so the moment of destruction can be read off around a
 * drain or a pointer change.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

// Keeps only a pointer to the counter, so the counter must still exist when the last reference
// goes.
class Probe : public engine::Ref {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    int destroyed = 0;
    auto* loose = new Probe(&destroyed);
    loose->autorelease();
    auto* kept = new Probe(&destroyed);
    kept->autorelease();
    // This second reference carries the object through the drain, after which the count is 1.
    engine::RefPtr<Probe> holder(kept);

    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    holder.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(Ref, RefPtrCopyMoveAndAssignKeepCountsBalanced) {
    int destroyed = 0;
    auto* raw = new Probe(&destroyed);
    {
        engine::RefPtr<Probe> a(raw);
        // The count goes from 2 back to 1: creation gave one reference and a added another.
        raw->release();  // a is now the only owner
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        engine::RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        c = *&c;  // self-assignment keeps the object alive
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        // Of the two owners a and c, one is left, so nothing is destroyed before the block closes.
        a = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ObjectsAutoreleasedDuringDrainWaitForTheNextDrain) {
    struct Chain : engine::Ref {
        explicit Chain(Chain* next, int* destroyed) : next_(next), destroyed_(destroyed) {}
        ~Chain() override {
            ++*destroyed_;
            // Runs in the middle of a drain, so the pool must cope with an addition while it is
            // emptying.
            if (next_) next_->autorelease();
        }
        Chain* next_;
        int* destroyed_;
    };
    int destroyed = 0;
    auto* second = new Chain(nullptr, &destroyed);
    (new Chain(second, &destroyed))->autorelease();
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(pool.contains(second));
    pool.drain();
    EXPECT_EQ(destroyed, 2);
}

} // namespace
