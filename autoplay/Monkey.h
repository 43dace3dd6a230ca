#pragma once

#include <random>

class Finger;

// The monkey's random events, spent among the autoplay's moves at a rate a
// second of game time while its budget lasts: taps and drags anywhere on the
// screen, and host answers at random times (a movie's reward and its close,
// the reward portal's close, a tap on the host's close button). It draws
// from the autoplay's random engine, so that a seed repeats the whole run.
class Monkey {
public:
    Monkey(int events, double rate, std::mt19937& random, Finger& finger)
        : events_(events), left_(events), rate_(rate), random_(random), finger_(finger) {}

    // The events due after seconds more of game time.
    void spend(double seconds);
    int spent() const { return events_ - left_; }

private:
    void event();
    int randomInt(int low, int high);

    const int events_;
    int left_;
    const double rate_;
    double due_ = 0; // events owed, fractions included
    std::mt19937& random_;
    Finger& finger_;
};
