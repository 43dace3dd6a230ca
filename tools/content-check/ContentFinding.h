#pragma once

#include <string>

// One problem in a configuration document: where it is (volume, stage and
// question, as far as they are known) and what is wrong there.
struct ContentFinding {
    std::string place;
    std::string message;

    std::string toString() const { return place.empty() ? message : place + ": " + message; }
};
