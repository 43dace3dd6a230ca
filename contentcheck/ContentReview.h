#pragma once

#include "contentcheck/ContentChecker.h"
#include "contentcheck/ResourceFinder.h"
#include "contentcheck/TextMeasure.h"

#include <memory>
#include <string>
#include <vector>

// The content checker set up as its own program sets it up: the game's
// resource roots and the play screen's bubble font. For the game's tools
// that review the document in play.
class ContentReview {
public:
    explicit ContentReview(std::vector<std::string> resourceRoots);

    // The findings and the summary of each volume.
    ContentReport report(const std::string& documentText) const;
    // One line per finding, as the checker prints them.
    std::vector<std::string> lines(const std::string& documentText) const;

private:
    ResourceFinder resources_;
    std::unique_ptr<TextMeasure> measure_;
    ContentChecker checker_;
};
