#pragma once

#include "engine/platform/HttpClient.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Follows the edits of an author's local document, played in place of the
// download (AppInfo::setLocalDocument). The file's modification time is
// looked at a few times a second; a changed text is reviewed (its findings
// logged) and, when it is well formed (JSON with an object at its root),
// its stages replace the ones in play at the next top or stage select
// screen, or at once on the play screen of a warp, which is built again on
// the same question. A broken edit keeps the last good stages, and the log
// says where it broke. The stage file is never read or written.
//
// Only a regular file is read, and never more than the download cap
// (kMaxDocumentBytes): a FIFO, a device or a larger file put in the
// document's place is refused without blocking the frame loop, and the last
// good stages stay, with a log line saying why.
class LiveContent {
public:
    // The lines to log about a document's text (the content checker's findings).
    using Review = std::function<std::vector<std::string>(const std::string& text)>;

    static constexpr double kPollSeconds = 0.25;
    // The most a document may hold: what a download may bring.
    static constexpr size_t kMaxDocumentBytes = engine::HttpSettings::kDefaultMaxBodyBytes;

    LiveContent(std::string path, Review review, double pollSeconds = kPollSeconds);
    ~LiveContent();
    LiveContent(const LiveContent&) = delete;
    LiveContent& operator=(const LiveContent&) = delete;

    // Reviews the document as it is now and follows it from the next frame on.
    void start();
    // The same with the document's text as the caller read it at start (the
    // text the game plays), so that the review is of those very bytes.
    void start(std::string text);
    // The play screens from now until the next top or stage select screen
    // are a warp's.
    void followWarp() { warpPlay_ = true; }

    // Looks at the file now, whatever the interval.
    void poll();
    // Good edits read and not yet in play.
    bool hasPendingEdit() const { return hasPending_; }
    // Edits put in play so far.
    int getReloadCount() const { return reloads_; }

private:
    struct FileStamp {
        int64_t modified = 0;
        int64_t size = -1;
        uint64_t inode = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void update();
    void takeEdit(const std::string& text);
    void logReview(const std::string& text) const;
    // Puts the pending edit in play when the running screen allows it.
    void applyWhereAllowed();
    void putInPlay(const char* screen);
    void rebuildPlay();
    static FileStamp stampOf(const std::string& path);

    std::string path_;
    Review review_;
    double pollSeconds_;
    double lastPoll_ = -1e9;
    FileStamp seen_;
    // The file was already older than a time step when it was read: a later
    // rewrite must move its stamp.
    bool settled_ = false;
    bool unreadableLogged_ = false;
    // Why the file was last refused unread, and its stamp then (logged once
    // for each file put in the document's place); "" after a read.
    std::string refusal_;
    FileStamp refusedStamp_;
    std::string lastText_;
    std::string pending_;
    bool hasPending_ = false;
    bool warpPlay_ = false;
    // The stage select screen beneath a rebuilt play shows the old stages.
    bool stageSelectStale_ = false;
    int reloads_ = 0;
};
