// The HTTP client's transport in a browser: emscripten's fetch API (an
// XMLHttpRequest underneath). The browser does the transfer on its own; the
// transport keeps the desktop's rules: one request after another, the
// connect and total time-outs, the status rules and the body cap.
//
// What the browser decides itself: certificates (its own store; caFile has
// no meaning here), redirects (followed by the browser, which never goes from
// an https page to http), which servers the page may read (the server's
// CORS headers; the headers it may read, Access-Control-Expose-Headers),
// compression (it always asks for it and decodes it, so acceptCompressed
// changes nothing) and revalidation: its own cache asks with the validators
// of what it holds and hands the cached body over after a 304, so a
// request's If-None-Match and If-Modified-Since are left to it (sent by the
// page they would also need the server's consent, a CORS preflight).
// file:// addresses cannot be read.
#include "engine/base/Log.h"
#include "engine/platform/HttpTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// emscripten_fetch_close() frees the request but leaves the browser's
// transfer running, which would then write into the freed request; the
// transfer is aborted first.
// clang-format off
EM_JS(void, quillmere_fetch_abort, (unsigned id), {
    var request = Fetch.xhrs[id - 1];
    if (request) request.abort();
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kTag = "HttpClient";
constexpr unsigned short kHeadersReceived = 2;

bool isValidator(const HttpHeader& header) {
    const auto named = [&header](std::string_view name) {
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    return named("If-None-Match") || named("If-Modified-Since");
}

} // namespace

struct HttpTransport::Impl {
    struct Sent {
        HttpRequest request;
        unsigned generation = 0;
    };

    struct Transfer {
        HttpRequest request;
        unsigned generation = 0;
        unsigned long serial = 0;
        bool starting = true; // inside emscripten_fetch(), which may already fail
        emscripten_fetch_t* fetch = nullptr;
        long connectTimer = 0;
        long totalTimer = 0;
        std::string abortReason; // set when the client ends the transfer itself
        // The request's headers as emscripten takes them: name, value, ..., null.
        std::vector<std::string> headerTexts;
        std::vector<const char*> headerPointers;
    };

    explicit Impl(std::shared_ptr<HttpDeliveries> answers) : deliveries(std::move(answers)) {}

    const std::shared_ptr<HttpDeliveries> deliveries;
    HttpSettings settings;
    std::deque<Sent> queue;
    std::unique_ptr<Transfer> current;
    unsigned long serials = 0;

    void startNext() {
        while (!current && !queue.empty()) {
            HttpRequest request = std::move(queue.front().request);
            const unsigned generation = queue.front().generation;
            queue.pop_front();
            const std::string scheme = urlScheme(request.url);
            if (scheme != "https" && scheme != "http") {
                HttpResponse response;
                response.errorText = scheme == "file"
                                         ? "a file:// address cannot be read in a browser: " + request.url
                                         : "unsupported URL \"" + request.url + "\"";
                Log::warning(kTag, response.errorText);
                deliveries->deliver(generation, std::move(request), std::move(response));
                continue;
            }
            start(std::move(request), generation);
        }
    }

    void start(HttpRequest request, unsigned generation) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->generation = generation;
        transfer->serial = ++serials;
        const unsigned long serial = transfer->serial;
        current = std::move(transfer);

        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, "GET");
        // In memory only: never from or into the fetch API's IndexedDB cache.
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attributes.userData = this;
        attributes.onsuccess = &Impl::succeeded;
        attributes.onerror = &Impl::failed;
        attributes.onprogress = &Impl::progressed;
        attributes.timeoutMSecs = 0; // the timers below keep the time
        attributes.requestHeaders = headersOf(*current);
        current->connectTimer = emscripten_set_timeout(
            &Impl::connectTimedOut, static_cast<double>(settings.connectTimeoutSeconds) * 1000.0, this);
        current->totalTimer = emscripten_set_timeout(
            &Impl::totalTimedOut, static_cast<double>(settings.totalTimeoutSeconds) * 1000.0, this);
        emscripten_fetch_t* fetch = emscripten_fetch(&attributes, current->request.url.c_str());
        if (current && current->serial == serial) {
            current->starting = false;
            current->fetch = fetch;
        }
    }

    // The request's headers that can be sent, kept in the transfer while it runs.
    static const char* const* headersOf(Transfer& transfer) {
        for (const HttpHeader& header : transfer.request.headers) {
            if (isValidator(header)) continue; // the browser's cache revalidates
            if (!isSendable(header)) {
                Log::warning(kTag, "not sending the header \"" + header.name +
                                       "\": it holds characters a header cannot");
                continue;
            }
            transfer.headerTexts.push_back(header.name);
            transfer.headerTexts.push_back(header.value);
        }
        if (transfer.headerTexts.empty()) return nullptr;
        for (const std::string& text : transfer.headerTexts) transfer.headerPointers.push_back(text.c_str());
        transfer.headerPointers.push_back(nullptr);
        return transfer.headerPointers.data();
    }

    // The answer's headers, as far as the browser lets the page read them.
    static std::vector<HttpHeader> responseHeaders(emscripten_fetch_t* fetch) {
        std::vector<HttpHeader> headers;
        const size_t length = emscripten_fetch_get_response_headers_length(fetch);
        if (length == 0) return headers;
        std::string text(length + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
        std::string_view rest(text.c_str());
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            addHeaderLine(headers, rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return headers;
    }

    static Impl* of(emscripten_fetch_t* fetch) { return static_cast<Impl*>(fetch->userData); }

    // The transfer of fetch, or null once it is no longer the current one.
    Transfer* transferOf(emscripten_fetch_t* fetch) {
        if (!current) return nullptr;
        if (current->starting) current->fetch = fetch;
        return current->fetch == fetch ? current.get() : nullptr;
    }

    static void succeeded(emscripten_fetch_t* fetch) {
        Impl* impl = of(fetch);
        Transfer* transfer = impl->transferOf(fetch);
        if (!transfer) return;
        HttpResponse response;
        response.statusCode = fetch->status;
        const auto bytes = static_cast<size_t>(fetch->numBytes);
        if (bytes > impl->settings.maxBodyBytes) {
            response.errorText =
                "response body larger than " + std::to_string(impl->settings.maxBodyBytes) + " bytes";
        } else if (!httpStatusSucceeds(fetch->status, false)) {
            response.errorText = "HTTP status " + std::to_string(fetch->status);
        } else {
            response.body.assign(fetch->data, fetch->data + bytes);
            response.headers = responseHeaders(fetch);
            response.succeeded = true;
        }
        impl->finish(std::move(response));
    }

    static void failed(emscripten_fetch_t* fetch) {
        Impl* impl = of(fetch);
        Transfer* transfer = impl->transferOf(fetch);
        if (!transfer) return; // ended by the client, which reports it itself
        HttpResponse response;
        if (fetch->status == 0) {
            // The browser says no more than that: refused, unreachable, a
            // certificate it does not trust or a server that does not allow
            // this page to read it (CORS).
            response.errorText = "no answer (the browser refused or could not reach the server)";
        } else {
            response.statusCode = fetch->status;
            response.errorText = "HTTP status " + std::to_string(fetch->status);
        }
        impl->finish(std::move(response));
    }

    static void progressed(emscripten_fetch_t* fetch) {
        Impl* impl = of(fetch);
        if (!impl->transferOf(fetch)) return;
        const size_t cap = impl->settings.maxBodyBytes;
        if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap)
            impl->abort("response body larger than " + std::to_string(cap) + " bytes");
    }

    static void connectTimedOut(void* self) {
        Impl* impl = static_cast<Impl*>(self);
        if (!impl->current) return;
        impl->current->connectTimer = 0;
        if (impl->current->fetch && impl->current->fetch->readyState < kHeadersReceived)
            impl->abort("no answer within " + std::to_string(impl->settings.connectTimeoutSeconds) + " s");
    }

    static void totalTimedOut(void* self) {
        Impl* impl = static_cast<Impl*>(self);
        if (!impl->current) return;
        impl->current->totalTimer = 0;
        impl->abort("not complete within " + std::to_string(impl->settings.totalTimeoutSeconds) + " s");
    }

    // Ends the current transfer with reason as its error.
    void abort(const std::string& reason) {
        if (!current) return;
        HttpResponse response;
        response.errorText = reason;
        finish(std::move(response));
    }

    // Closes the current transfer and hands its response over.
    void finish(HttpResponse response) {
        std::unique_ptr<Transfer> transfer = std::move(current);
        release(*transfer);
        if (!response.succeeded)
            Log::warning(kTag, "GET " + transfer->request.url + " failed: " + response.errorText);
        deliveries->deliver(transfer->generation, std::move(transfer->request), std::move(response));
        startNext();
    }

    static void release(Transfer& transfer) {
        if (transfer.connectTimer) emscripten_clear_timeout(transfer.connectTimer);
        if (transfer.totalTimer) emscripten_clear_timeout(transfer.totalTimer);
        transfer.connectTimer = transfer.totalTimer = 0;
        if (emscripten_fetch_t* fetch = transfer.fetch) {
            transfer.fetch = nullptr;
            if (fetch->readyState != 4) quillmere_fetch_abort(fetch->id);
            emscripten_fetch_close(fetch);
        }
    }

    void stop() {
        queue.clear();
        if (current) {
            std::unique_ptr<Transfer> transfer = std::move(current);
            release(*transfer);
        }
    }
};

HttpTransport::HttpTransport(std::shared_ptr<HttpDeliveries> deliveries)
    : impl_(std::make_unique<Impl>(std::move(deliveries))) {}

HttpTransport::~HttpTransport() { stop(); }

void HttpTransport::setSettings(const HttpSettings& settings) {
    impl_->settings = settings;
    if (!settings.caFile.empty())
        Log::info(kTag,
                  "in a browser its own certificate store decides; " + settings.caFile + " is not used");
}

HttpSettings HttpTransport::getSettings() const { return impl_->settings; }

void HttpTransport::send(HttpRequest request, unsigned sentIn) {
    impl_->queue.push_back({std::move(request), sentIn});
    impl_->startNext();
}

void HttpTransport::stop() { impl_->stop(); }

} // namespace engine
