#pragma once

#include <string>

// One problem in a configuration document: where it is (volume, stage and
// question, as far as they are known) and what is wrong there. A warning is
// a blemish the game copes with (the player still sees everything).
struct ContentFinding {
    std::string place;
    std::string message;
    bool warning = false;

    std::string toString() const {
        const std::string text = warning ? "warning: " + message : message;
        return place.empty() ? text : place + ": " + text;
    }
};
