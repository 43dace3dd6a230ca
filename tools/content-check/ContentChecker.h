#pragma once

#include "ContentFinding.h"

#include <string>
#include <vector>

class ResourceFinder;
class TextMeasure;

// Reads a configuration document (settings, trap delays and the six volumes'
// stages) and lists every problem a content author can make in it: broken
// JSON, members that are missing or of the wrong type, ids that repeat or
// leave gaps, questions that cannot be graded, pictures and backgrounds the
// resources lack, stages that can never open, and text that overflows its
// speech bubble. Without a measure the text length is not checked.
class ContentChecker {
public:
    ContentChecker(const ResourceFinder& resources, const TextMeasure* measure);

    std::vector<ContentFinding> check(const std::string& documentText) const;

private:
    const ResourceFinder& resources_;
    const TextMeasure* measure_;
};
