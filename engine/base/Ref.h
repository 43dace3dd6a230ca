#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Base of every reference-counted engine object. A new object starts with one
// reference owned by whoever created it; create() functions hand that
// reference to the AutoreleasePool so that the caller receives a borrowed
// pointer that lives until the end of the frame unless something retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    // Puts one reference into the current autorelease pool; returns this.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    uint32_t referenceCount_ = 1;
};

// Owning smart pointer over an intrusive count: copying retains, destroying releases.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { retainIfSet(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainIfSet(); }
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : object_(other.get()) {
        retainIfSet();
    }
    ~RefPtr() { releaseIfSet(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseIfSet();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        releaseIfSet();
        object_ = object;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    void retainIfSet() {
        if (object_) object_->retain();
    }
    void releaseIfSet() {
        if (object_) object_->release();
    }

    T* object_ = nullptr;
};

} // namespace engine
