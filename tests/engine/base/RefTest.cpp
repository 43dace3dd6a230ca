/*
 * Checks how reference counts, RefPtr and the autorelease pool share the ownership of an object,
 * and how autoreleased() builds on them for two-step creation. Objects report their destruction to
 * counters that live in the test, so a count can still be read after the object is gone. The pool
 * is a singleton shared by the tests, which is why those that look into it drain it first.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// Adds one to the caller's counter when destroyed; the counter has to outlive the object, and the
// pool too may be holding it.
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
    // The pool takes over the reference the object was created with; the drain gives it up, which
    // destroys an object nobody else holds.
    loose->autorelease();
    auto* kept = new Probe(&destroyed);
    kept->autorelease();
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
        // The RefPtr added its own reference, so dropping the one from creation leaves a count of
        // 1.
        raw->release(); // a is now the only owner
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        // A move hands the reference over: the count stays at 2 and b ends up empty.
        engine::RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        c = *&c; // self-assignment keeps the object alive
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        // c still holds the object, so it goes only when the block ends.
        a = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ObjectsAutoreleasedDuringDrainWaitForTheNextDrain) {
    // Puts its successor into the pool from its destructor, so the pool grows while it is being
    // drained.
    struct Chain : engine::Ref {
        explicit Chain(Chain* next, int* destroyed) : next_(next), destroyed_(destroyed) {}
        ~Chain() override {
            ++*destroyed_;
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
    // The successor must wait in the pool, neither lost nor destroyed by the drain that added it.
    EXPECT_TRUE(pool.contains(second));
    pool.drain();
    EXPECT_EQ(destroyed, 2);
}

// Counts its lifetime and its init calls; init succeeds or fails as asked.
class Counted : public engine::Ref {
public:
    struct Tally {
        int constructed = 0;
        int destroyed = 0;
        int initCalls = 0;
    };

    // Non-throwing new gives null when memory runs out, and autoreleased() passes null on without
    // calling init. The lambda may call the private init because it is written inside a member.
    static Counted* create(Tally& tally, bool initSucceeds) {
        return engine::autoreleased(new (std::nothrow) Counted(tally),
                                    [&](Counted& c) { return c.init(initSucceeds); });
    }

private:
    explicit Counted(Tally& tally) : tally_(tally) { ++tally_.constructed; }
    ~Counted() override { ++tally_.destroyed; }
    bool init(bool succeed) {
        ++tally_.initCalls;
        return succeed;
    }

    Tally& tally_;
};

TEST(Autoreleased, SuccessfulInitHandsTheObjectToThePool) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    Counted::Tally tally;
    Counted* loose = Counted::create(tally, true);
    Counted* kept = Counted::create(tally, true);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(pool.contains(loose));
    EXPECT_TRUE(pool.contains(kept));
    // The pool takes over the creation reference instead of adding one, so the count is 1 and not
    // 2.
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_EQ(tally.initCalls, 2);
    engine::RefPtr<Counted> holder(kept);

    pool.drain();
    EXPECT_EQ(tally.destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    holder.reset();
    EXPECT_EQ(tally.destroyed, 2);
    EXPECT_EQ(tally.constructed, 2);
}

TEST(Autoreleased, FailedInitFreesTheObjectAndGivesNull) {
    auto& pool = engine::AutoreleasePool::getInstance();
    // Starts from an empty pool; leftovers of earlier tests would spoil the size check at the end.
    pool.drain();
    Counted::Tally tally;
    // After a failed init the object is freed at once, with no drain needed, and never stays in
    // the pool.
    EXPECT_EQ(Counted::create(tally, false), nullptr);
    EXPECT_EQ(tally.initCalls, 1);
    EXPECT_EQ(tally.constructed, 1);
    EXPECT_EQ(tally.destroyed, 1);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Autoreleased, NullObjectGivesNullWithoutCallingInit) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    int initCalls = 0;
    Counted* const none = nullptr;
    // The lambda would report success if it ran, so the null result can only come from the null
    // object.
    EXPECT_EQ(engine::autoreleased(none, [&](Counted&) { return ++initCalls > 0; }), nullptr);
    EXPECT_EQ(initCalls, 0);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Autoreleased, ObjectWithoutInitStepIsAutoreleasedAndNullStaysNull) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    int destroyed = 0;
    // Without an init step the object goes straight to the pool.
    Probe* probe = engine::autoreleased(new Probe(&destroyed));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(pool.contains(probe));
    EXPECT_EQ(engine::autoreleased(static_cast<Probe*>(nullptr)), nullptr);
    pool.drain();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
