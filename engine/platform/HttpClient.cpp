#include "engine/platform/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <curl/curl.h>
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

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Read size of a transfer: a large body arrives in few pieces.
constexpr long kReceiveBufferBytes = 256 * 1024;

struct BodySink {
    std::vector<char>* body;
    size_t limit;
    CURL* easy = nullptr;
    bool exceeded = false;
};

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
        curl_easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0) sink->body->reserve(std::min(static_cast<size_t>(announced), sink->limit));
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

} // namespace

struct HttpClient::Impl : std::enable_shared_from_this<Impl> {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<HttpRequest> queue;
    HttpSettings settings;
    std::thread worker;
    std::atomic<bool> stopping{false};
    // Responses carry the generation they were sent in; shutdown() starts a
    // new one, so responses of an earlier one are never delivered.
    std::atomic<unsigned> generation{0};
    CURLM* multi = nullptr; // the worker's, guarded by mutex for wake-ups

    Impl() {
        initialiseCurlOnce();
        // Constructed first, the queue is destroyed after any client that
        // static destruction joins, so a last response can still be posted.
        MainThreadQueue::getInstance();
    }

    void run() {
        // A peer that closes the connection while TLS data is written must
        // end the transfer with an error, not the process with SIGPIPE.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        CURLM* const handle = curl_multi_init();
        {
            std::lock_guard<std::mutex> lock(mutex);
            multi = handle;
        }
        while (true) {
            HttpRequest request;
            HttpSettings current;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping.load() || !queue.empty(); });
                if (stopping) break;
                request = std::move(queue.front());
                queue.pop_front();
                current = settings;
            }
            const unsigned sentIn = generation.load();
            HttpResponse response = transfer(handle, request.url, current);
            if (stopping) break;
            deliver(sentIn, std::move(request.callback), std::move(response));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            multi = nullptr;
        }
        curl_multi_cleanup(handle);
    }

    void deliver(unsigned sentIn, std::function<void(const HttpResponse&)> callback, HttpResponse response) {
        if (!callback) return;
        MainThreadQueue::getInstance().post([alive = weak_from_this(), sentIn, callback = std::move(callback),
                                             response = std::move(response)] {
            const auto impl = alive.lock();
            if (!impl || impl->generation.load() != sentIn) return;
            callback(response);
        });
    }

    HttpResponse transfer(CURLM* handle, const std::string& url, const HttpSettings& current) {
        HttpResponse response;
        const std::string scheme = urlScheme(url);
        if (scheme != "https" && scheme != "http" && scheme != "file") {
            response.errorText = "unsupported URL \"" + url + "\"";
            Log::warning(kTag, response.errorText);
            return response;
        }
        CURL* easy = curl_easy_init();
        if (easy == nullptr || handle == nullptr) {
            curl_easy_cleanup(easy);
            response.errorText = "cannot start a transfer";
            return response;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {};
        BodySink sink{&response.body, current.maxBodyBytes, easy};
        configure(easy, url, scheme, current, sink, errorBuffer);

        curl_multi_add_handle(handle, easy);
        const CURLcode result = perform(handle);
        curl_multi_remove_handle(handle, easy);

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(easy);

        // A file has no status; a complete read of one counts as 200.
        response.statusCode = (scheme == "file" && result == CURLE_OK) ? 200 : status;
        if (result != CURLE_OK) {
            response.body.clear();
            response.errorText =
                sink.exceeded ? "response body larger than " + std::to_string(current.maxBodyBytes) + " bytes"
                : errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                         : std::string(curl_easy_strerror(result));
        } else if (response.statusCode < 200 || response.statusCode > 299) {
            response.errorText = "HTTP status " + std::to_string(response.statusCode);
        } else {
            response.succeeded = true;
        }
        if (!response.succeeded && !stopping)
            Log::warning(kTag, "GET " + url + " failed: " + response.errorText);
        return response;
    }

    static void configure(CURL* easy, const std::string& url, const std::string& scheme,
                          const HttpSettings& current, BodySink& sink, char* errorBuffer) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Never from https down to http, and never to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "http" ? "http,https" : "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, current.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, current.connectTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, current.totalTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!current.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, current.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(current.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    }

    // Runs the one transfer in handle to its end, or until shutdown.
    CURLcode perform(CURLM* handle) {
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(handle, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running == 0) break;
            if (stopping) return CURLE_ABORTED_BY_CALLBACK;
            curl_multi_poll(handle, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg == CURLMSG_DONE) return message->data.result;
        }
        return CURLE_FAILED_INIT;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            ++generation;
            queue.clear();
            if (multi != nullptr) curl_multi_wakeup(multi);
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        stopping = false;
    }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {}

HttpClient::~HttpClient() { shutdown(); }

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

void HttpClient::setSettings(const HttpSettings& settings) {
    const HttpSettings checked = settings.sanitised();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings = checked;
}

HttpSettings HttpClient::getSettings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->settings;
}

void HttpClient::send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(std::move(request));
        if (!impl_->worker.joinable()) impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
    }
    impl_->wake.notify_one();
}

void HttpClient::shutdown() { impl_->stop(); }

} // namespace engine
