#pragma once

#include "engine/platform/HttpMessage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpSettings {
    // The download cap unless a caller sets another: a longer body fails the request.
    static constexpr size_t kDefaultMaxBodyBytes = 64u * 1024u * 1024u;

    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    long maxRedirects = 5;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // CA bundle to trust in place of the default bundle (tests); empty means
    // the system's.
    std::string caFile;

    // These settings with the ones that would make a request wait forever,
    // follow redirects without end or drop the body cap back at the defaults
    // (each with a log line).
    HttpSettings sanitised() const;
};

// The scheme of url in lower case, or "" when it names none.
std::string urlScheme(const std::string& url);

// GET requests transferred one after another on one worker thread; each
// response goes through its request's prepare step on that thread, then to
// its callback on the main thread (MainThreadQueue).
// HTTPS certificates are verified; a redirect never goes from https to http.
// Destroying or shutting down the client aborts the transfer in flight and
// joins the worker; no callback of a request sent before shutdown() (or of a
// destroyed client) runs afterwards, even when its response was already
// queued. A send() after shutdown() starts a new worker.
//
// A request's headers go with http(s) requests; the final answer's headers
// come back. With acceptCompressed the body may travel gzipped; it is handed
// over decoded, and the body cap counts decoded bytes.
//
// A file:// URL that is read completely succeeds with status 200; a desktop
// reads it directly (FileUrl.h), loading libcurl only for the first http(s)
// request. Settings
// that would let a request wait forever (time-outs of 0 or less), follow
// redirects without end or drop the body cap fall back to the defaults.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game uses.
    static HttpClient& getInstance();

    void setSettings(const HttpSettings& settings);
    HttpSettings getSettings() const;

    void send(HttpRequest request);
    void shutdown();
    // Whether a request sent is still waiting for its callback to run.
    bool isBusy() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
