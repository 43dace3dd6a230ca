/*
 * Binds the checker to resource roots and the bubble font's measure, and turns its findings into
 * printable text.
 */
#include "contentcheck/ContentReview.h"

#include "contentcheck/BubbleLayout.h"

// The checker refers to both other members, so their declarations must stay before its own.
ContentReview::ContentReview(std::vector<std::string> resourceRoots)
    : resources_(std::move(resourceRoots)),
      measure_(TextMeasure::create(BubbleLayout::kFont, BubbleLayout::kFontSize)),
      checker_(resources_, measure_.get()) {}

ContentReport ContentReview::report(const std::string& documentText) const {
    return checker_.run(documentText);
}

std::vector<std::string> ContentReview::lines(const std::string& documentText) const {
    std::vector<std::string> out;
    for (const ContentFinding& finding : checker_.check(documentText)) out.push_back(finding.toString());
    return out;
}
