// The desktop's transport: libcurl on one worker thread (loaded for the
// first http(s) request), files read directly.
#include "engine/base/Log.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/FileUrl.h"
#include "engine/platform/HttpTransport.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

constexpr const char* kTag = "HttpClient";

// Read size of a transfer: a large body arrives in few pieces.
constexpr long kReceiveBufferBytes = 256 * 1024;

struct BodySink {
    std::vector<char>* body;
    size_t limit;
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    bool exceeded = false;
};

// The answer's headers as they arrive; a new status line (after a redirect
// or an interim answer) starts them afresh. A server cannot make them grow
// without end: beyond this much they are dropped.
constexpr size_t kMostHeaderBytes = 64 * 1024;

struct HeaderSink {
    std::vector<HttpHeader>* headers;
    size_t bytes = 0;
};

size_t collectHeader(char* data, size_t size, size_t count, void* context) {
    auto* sink = static_cast<HeaderSink*>(context);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        sink->headers->clear();
        sink->bytes = 0;
        return bytes;
    }
    if (sink->bytes + bytes > kMostHeaderBytes) return bytes;
    sink->bytes += bytes;
    addHeaderLine(*sink->headers, line);
    return bytes;
}

// The request's headers that can be sent, as curl takes them; null for none.
curl_slist* headerList(const CurlLibrary& curl, const std::vector<HttpHeader>& headers) {
    curl_slist* list = nullptr;
    for (const HttpHeader& header : headers) {
        if (!isSendable(header)) {
            Log::warning(kTag, "not sending the header \"" + header.name +
                                   "\": it holds characters a header cannot");
            continue;
        }
        curl_slist* longer = curl.slist_append(list, (header.name + ": " + header.value).c_str());
        if (!longer) break;
        list = longer;
    }
    return list;
}

size_t appendBody(char* data, size_t size, size_t count, void* context) {
    auto* sink = static_cast<BodySink*>(context);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->exceeded = true;
        return 0; // makes curl abort the transfer
    }
    if (sink->body->empty()) {
        // Room for the announced length at once (never beyond the cap), so a
        // large body is not copied each time the buffer grows.
        curl_off_t announced = -1;
        sink->curl->easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0) sink->body->reserve(std::min(static_cast<size_t>(announced), sink->limit));
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

} // namespace

struct HttpTransport::Impl {
    struct Sent {
        HttpRequest request;
        unsigned generation = 0;
    };

    explicit Impl(std::shared_ptr<HttpDeliveries> answers) : deliveries(std::move(answers)) {}

    const std::shared_ptr<HttpDeliveries> deliveries;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Sent> queue;
    HttpSettings settings;
    std::thread worker;
    std::atomic<bool> stopping{false};
    CURLM* multi = nullptr;            // the worker's, guarded by mutex for wake-ups
    const CurlLibrary* curl = nullptr; // set by the worker before multi
    // The worker's own: whether it loaded libcurl, and its multi handle.
    bool curlLoaded = false;
    CURLM* workerMulti = nullptr;

    void run() {
        // A peer that closes the connection while TLS data is written must
        // end the transfer with an error, not the process with SIGPIPE.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        while (true) {
            Sent sent;
            HttpSettings current;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping.load() || !queue.empty(); });
                if (stopping) break;
                sent = std::move(queue.front());
                queue.pop_front();
                current = settings;
            }
            HttpResponse response = transfer(sent.request, current);
            if (stopping) break;
            deliveries->deliver(sent.generation, std::move(sent.request), std::move(response));
        }
        if (!curlLoaded) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            multi = nullptr;
        }
        if (workerMulti) curl->multi_cleanup(workerMulti);
        if (curl && curl->releaseThreadState) curl->releaseThreadState();
        // A worker started after shutdown() makes its own.
        curlLoaded = false;
        workerMulti = nullptr;
    }

    // libcurl and the worker's multi handle, loaded for the first http(s)
    // request (a file needs neither); null when it cannot be loaded.
    CURLM* curlHandle() {
        if (curlLoaded) return workerMulti;
        curlLoaded = true;
        std::string why;
        const CurlLibrary* const library = CurlLibrary::get(why);
        if (!library) Log::error(kTag, why + "; every http(s) request fails");
        workerMulti = library ? library->multi_init() : nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        curl = library;
        multi = workerMulti;
        return workerMulti;
    }

    HttpResponse transfer(const HttpRequest& request, const HttpSettings& current) {
        const std::string& url = request.url;
        const std::string scheme = urlScheme(url);
        if (scheme == "file") {
            HttpResponse read = readFileUrl(url, current.maxBodyBytes);
            if (!read.succeeded) Log::warning(kTag, "GET " + url + " failed: " + read.errorText);
            return read;
        }
        HttpResponse response;
        if (scheme != "https" && scheme != "http") {
            response.errorText = "unsupported URL \"" + url + "\"";
            Log::warning(kTag, response.errorText);
            return response;
        }
        CURLM* const handle = curlHandle();
        CURL* easy = handle ? curl->easy_init() : nullptr;
        if (easy == nullptr) {
            response.errorText = "cannot start a transfer";
            return response;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {};
        BodySink sink{&response.body, current.maxBodyBytes, curl, easy};
        configure(*curl, easy, url, scheme, current, sink, errorBuffer);
        HeaderSink headers{&response.headers};
        curl_slist* sent = headerList(*curl, request.headers);
        curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, collectHeader);
        curl->easy_setopt(easy, CURLOPT_HEADERDATA, &headers);
        if (sent) curl->easy_setopt(easy, CURLOPT_HTTPHEADER, sent);
        // curl asks for gzip and decodes it.
        if (request.acceptCompressed) curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");

        curl->multi_add_handle(handle, easy);
        const CURLcode result = perform(handle);
        curl->multi_remove_handle(handle, easy);

        long status = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl->easy_cleanup(easy);
        curl->slist_free_all(sent);

        response.statusCode = status;
        if (result != CURLE_OK) {
            response.body.clear();
            response.headers.clear();
            response.errorText =
                sink.exceeded ? "response body larger than " + std::to_string(current.maxBodyBytes) + " bytes"
                : errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                         : std::string(curl->easy_strerror(result));
        } else if (!httpStatusSucceeds(response.statusCode, request.isConditional())) {
            response.errorText = "HTTP status " + std::to_string(response.statusCode);
        } else {
            response.succeeded = true;
        }
        if (!response.succeeded && !stopping)
            Log::warning(kTag, "GET " + url + " failed: " + response.errorText);
        return response;
    }

    static void configure(const CurlLibrary& curl, CURL* easy, const std::string& url,
                          const std::string& scheme, const HttpSettings& current, BodySink& sink,
                          char* errorBuffer) {
        curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Never from https down to http, and never to a local file.
        curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "http" ? "http,https" : "https");
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(easy, CURLOPT_MAXREDIRS, current.maxRedirects);
        curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, current.connectTimeoutSeconds);
        curl.easy_setopt(easy, CURLOPT_TIMEOUT, current.totalTimeoutSeconds);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!current.caFile.empty()) curl.easy_setopt(easy, CURLOPT_CAINFO, current.caFile.c_str());
        curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(current.maxBodyBytes));
        curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    }

    // Runs the one transfer in handle to its end, or until shutdown.
    CURLcode perform(CURLM* handle) {
        int running = 1;
        while (running > 0) {
            if (curl->multi_perform(handle, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running == 0) break;
            if (stopping) return CURLE_ABORTED_BY_CALLBACK;
            curl->multi_poll(handle, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl->multi_info_read(handle, &left)) {
            if (message->msg == CURLMSG_DONE) return message->data.result;
        }
        return CURLE_FAILED_INIT;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
            if (multi != nullptr) curl->multi_wakeup(multi);
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        stopping = false;
    }
};

HttpTransport::HttpTransport(std::shared_ptr<HttpDeliveries> deliveries)
    : impl_(std::make_unique<Impl>(std::move(deliveries))) {}

HttpTransport::~HttpTransport() { stop(); }

void HttpTransport::setSettings(const HttpSettings& settings) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings = settings;
}

HttpSettings HttpTransport::getSettings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->settings;
}

void HttpTransport::send(HttpRequest request, unsigned sentIn) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back({std::move(request), sentIn});
        if (!impl_->worker.joinable()) impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
    }
    impl_->wake.notify_one();
}

void HttpTransport::stop() { impl_->stop(); }

} // namespace engine
