#pragma once

// Gives a manager one instance, built on first use and kept until the process
// ends: `class StageManager : public Singleton<StageManager>`. The derived
// class befriends Singleton<T> when its constructor is private.
template <class T>
class Singleton {
public:
    static T& getInstance() {
        static T instance;
        return instance;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;
};
