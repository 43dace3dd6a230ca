#pragma once

#include "contentcheck/ContentFinding.h"
#include "contentcheck/SurfaceTells.h"
#include "contentcheck/VolumeSummary.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ResourceFinder;
class TextMeasure;

// What a check of a document gives: its problems and warnings, and the
// summary of each of its six volumes and its surface tells (none when the
// text is not JSON).
struct ContentReport {
    std::vector<ContentFinding> findings;
    std::vector<VolumeSummary> volumes;
    std::optional<SurfaceTellReport> tells;
};

// Reads a configuration document (settings, trap delays and the six volumes'
// stages) and lists every problem a content author can make in it: a
// document the game will not download, broken JSON, members that are
// missing or of the wrong type, settings the game cannot use, text that is
// not UTF-8, ids that repeat or leave gaps, questions that cannot be graded,
// pictures and backgrounds the resources lack, stages that can never open,
// text that overflows its speech bubble, a good answer that gives itself
// away by its surface (SurfaceTells), and the same answer graded
// differently. Without a measure the text length is not checked.
class ContentChecker {
public:
    // The largest document the game downloads, in bytes: its HTTP client's cap.
    static size_t gameDownloadCap();

    ContentChecker(const ResourceFinder& resources, const TextMeasure* measure,
                   size_t downloadCap = gameDownloadCap());

    // Also measure the document's surface tells and grade clashes (a second
    // or more of work on a full document; off until asked for).
    void measureSurfaceTells(const SurfaceTellOptions& options = {}) { surfaceTells_ = options; }

    ContentReport run(const std::string& documentText) const;
    std::vector<ContentFinding> check(const std::string& documentText) const {
        return run(documentText).findings;
    }

private:
    const ResourceFinder& resources_;
    const TextMeasure* measure_;
    size_t downloadCap_;
    std::optional<SurfaceTellOptions> surfaceTells_;
};
