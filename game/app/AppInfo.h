#pragma once

#include "game/app/AdNetworkList.h"
#include "game/native/AdNetworkCode.h"
#include "game/util/Singleton.h"

#include <rapidjson/fwd.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The stage document the game ships (a resource name or a full path): the
// stages of a start that has no stage file and gets no download. A release
// build names the catalogue of its day.
#ifndef QUILLMERE_BUNDLED_DOCUMENT
#error "QUILLMERE_BUNDLED_DOCUMENT is a build setting (game/CMakeLists.txt)"
#endif

namespace engine {
struct HttpResponse;
}

// The remote configuration: one JSON document fetched at start-up, named by
// the application key. Its settings are kept here for the run; the whole
// document, when it is a valid JSON object, becomes the stage file
// "data.json" in the writable directory. Main thread only.
//
// The endpoint is <base>/kw-json-bucket/date/<key>.json. The base is, in order
// of precedence: setConfigBase (the executable's command line), the
// environment variable QUILLMERE_CONFIG_BASE, the build's
// QUILLMERE_CONFIG_BASE_DEFAULT. It is an https:// address, or on a desktop a
// file:// directory holding the same layout.
//
// When no stage file is stored and the download brings none, the stages come
// from the bundled document (QUILLMERE_BUNDLED_DOCUMENT) for the run.
//
// The host's side reads two of the settings while the game runs: the
// network of each rectangle (NativeManager) and useOtherRectangleId
// (NativeCallbacks). The instance hands both its readers when it is made,
// so they always read the settings as they are now.
class AppInfo : public Singleton<AppInfo> {
public:
    static constexpr const char* kBundledDocument = QUILLMERE_BUNDLED_DOCUMENT;
    // The resource pack that carries it on a page (scripts/web/pack.py).
    static constexpr const char* kBundledDocumentPack = "document";

    std::string shareLink;
    int trapCount = 0;
    int reviewCount = 0;
    int interstitialCount = 0;
    std::string appKey;
    int cpeStageId = 0;
    bool trapOn = false;
    bool useRakuten = false;
    bool useOtherRectangleId = false;
    // Each network's code as many times as its weight (held as runs).
    AdNetworkList rectangleAdIds;
    AdNetworkList trapRectangleAdIds;
    // (average reading time bound, trap delay) in seconds, in document order.
    std::vector<std::pair<float, float>> trapTimings;

    // Stores the key and starts the download; returns at once. completion is
    // called exactly once, on the main thread, whether or not the download
    // worked.
    void initialize(const std::string& applicationKey, std::function<void()> completion);

    // A network code drawn from rectangleAdIds (trapRectangleAdIds); -1, which
    // shows no rectangle, when the list is empty.
    int getUseRectangleAdId();
    int getUseTrapRectangleAdId();

    // The delay of the first entry whose bound is at most average; 0.3 when
    // none matches.
    float getTrapTiming(float average) const;

    // Plays the document at path (a full path) in place of the download:
    // initialize then reads it instead of making a request, and the stage
    // file is neither read nor written. "" goes back to the download. With
    // text, the document as the caller read it, initialize plays those
    // bytes instead of reading the file again (so that what the caller
    // checked is what plays); without, it reads the file: a regular file of
    // at most the download cap, else no stages (logged).
    void setLocalDocument(const std::string& path, std::optional<std::string> text = std::nullopt) {
        localDocument_ = path;
        localText_ = std::move(text);
    }
    const std::string& getLocalDocument() const { return localDocument_; }

    void setConfigBase(const std::string& base);
    std::string getConfigBase() const;
    // The endpoint for key, the key percent-encoded into the path.
    std::string getConfigUrl(const std::string& key) const;

    // Back to the values before a configuration arrives (tests).
    void reset();

private:
    friend class Singleton<AppInfo>;
    AppInfo();

    // An answer in two halves: prepareAnswer, where the answer arrives (the
    // HTTP worker), reads a valid body and stores it as the stage file with
    // its validators, or after 304 Not Modified reads the stored stage file;
    // takeAnswer, on the main thread, makes that the stages and reads the
    // settings from it.
    struct Answer;
    static Answer prepareAnswer(const engine::HttpResponse& response);
    void takeAnswer(const engine::HttpResponse& response, Answer answer);
    void useStoredDocument(Answer answer);
    static void fallBackToBundledStages();
    // Takes the settings and the stages from the local document.
    void loadLocalDocument();
    void applySettings(const rapidjson::Value& status, const rapidjson::Value& trap);

    std::string configBase_;
    std::string localDocument_;
    std::optional<std::string> localText_;
};
