/*
 * Drives HttpClient end to end against local HTTPS servers and file URLs. A request goes to the
 * client's worker thread, which does the transfer and the optional prepare step and then puts the
 * response on MainThreadQueue; the callback runs when the test drains that queue. The get helpers
 * hide this by draining until an answer arrives, while the threading and shutdown tests wait
 * without draining to catch a response in between. Settings are applied before the requests they
 * are meant for, and servers are declared before the clients that use them, so the clients are
 * destroyed first.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "support/LocalHttpsServer.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>

using engine::HttpClient;
using engine::HttpResponse;
using engine::HttpSettings;
using engine::MainThreadQueue;
using Clock = std::chrono::steady_clock;

namespace {

// An upper bound for a broken run, not a delay: waits end as soon as their condition holds.
constexpr auto kPatience = std::chrono::seconds(20);

// With drain set, queued callbacks run on the calling thread between checks. Without it, the queue
// is left alone, so a test can see that a response has arrived before its callback has run. A
// condition that already holds returns true without any draining.
bool waitUntil(const std::function<bool()>& condition, bool drain) {
    const auto deadline = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        if (drain) MainThreadQueue::getInstance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

engine::HttpRequest requestFor(const std::string& url, std::function<void(const HttpResponse&)> callback) {
    engine::HttpRequest request;
    request.url = url;
    request.callback = std::move(callback);
    return request;
}

// The callback is left unset because get() installs its own before sending.
engine::HttpRequest requestWith(const std::string& url, std::vector<engine::HttpHeader> headers,
                                bool acceptCompressed) {
    engine::HttpRequest request;
    request.url = url;
    request.headers = std::move(headers);
    request.acceptCompressed = acceptCompressed;
    return request;
}

// Turns the asynchronous send into a blocking call. An empty result means that no callback came
// within the waiting time, which differs from a response that reports failure; tests therefore
// assert has_value() before reading it.
std::optional<HttpResponse> get(HttpClient& client, engine::HttpRequest request) {
    std::optional<HttpResponse> result;
    // Set before the request is moved into send(), and replacing any callback the caller supplied.
    request.callback = [&](const HttpResponse& response) { result = response; };
    client.send(std::move(request));
    waitUntil([&] { return result.has_value(); }, true);
    return result;
}

std::optional<HttpResponse> get(HttpClient& client, const std::string& url) {
    // The null callback is only a placeholder, replaced by the other overload.
    return get(client, requestFor(url, nullptr));
}

std::string bodyOf(const HttpResponse& response) {
    return std::string(response.body.begin(), response.body.end());
}

// Makes this server's own certificate acceptable and leaves the other settings at their defaults.
HttpSettings trusting(const LocalHttpsServer& server) {
    HttpSettings settings;
    settings.caFile = server.caFile();
    return settings;
}

// A port on 127.0.0.1 that is bound, so nobody else takes it, but not listening.
class ClosedPort {
public:
    // The address is zero-initialised, so bind() is asked for port 0 and the system picks a free
    // one; getsockname() then writes the chosen port back into the same structure. Without a
    // listen() call, connections to it are refused.
    ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is stored in network byte order and has to be converted before it goes into a
        // URL.
        port_ = ntohs(address.sin_port);
    }
    // Closing the socket gives the port up, so the object has to outlive the requests that rely on
    // the refusal.
    ~ClosedPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

} // namespace

TEST(HttpClient, AnswersRedirectsAndBodyLimitsAgainstARealHttpsServer) {
    LocalHttpsServer server;
    LocalHttpsServer plain(LocalHttpsServer::Transport::Plain);
    server.route("/kw-json-bucket/date/app.json", 200, "{\"status_a\":{}}");
    server.route("/error", 500, "oops");
    server.redirect("/moved", "/kw-json-bucket/date/app.json");
    server.redirect("/loop", "/loop");
    server.redirect("/downgrade", plain.url("/plain"));
    plain.route("/plain", 200, "insecure");
    server.largeBody("/large", 3u << 20);
    server.largeBody("/large_unannounced", 3u << 20, false);
    server.largeBody("/at_limit", 1u << 20);

    HttpClient client;
    HttpSettings settings = trusting(server);
    // The cap is 1048576 bytes. The two large bodies have 3145728 and must fail, while the one of
    // exactly the cap must arrive whole.
    settings.maxBodyBytes = 1u << 20;
    client.setSettings(settings);

    const struct {
        // A status of 0 means that the status is not compared, for transfers given up before a
        // final answer. The body is compared only for successes, so the "oops" sent with the 500
        // is not expected here.
        const char* path;
        bool succeeded;
        long status;
        std::string body;
    } cases[] = {
        {"/kw-json-bucket/date/app.json", true, 200, "{\"status_a\":{}}"},
        {"/missing", false, 404, ""},
        {"/error", false, 500, ""},
        {"/moved", true, 200, "{\"status_a\":{}}"},
        {"/loop", false, 0, ""},
        {"/downgrade", false, 0, ""},
        {"/large", false, 0, ""},
        {"/large_unannounced", false, 0, ""},
        {"/at_limit", true, 200, std::string(1u << 20, 'x')},
    };
    // One client serves all cases in turn, so an aborted transfer must also leave it usable for
    // the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto response = get(client, server.url(c.path));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->succeeded, c.succeeded) << response->errorText;
        if (c.status != 0) {
            EXPECT_EQ(response->statusCode, c.status);
        }
        if (c.succeeded) {
            EXPECT_EQ(std::string(response->body.begin(), response->body.end()), c.body);
        } else {
            EXPECT_FALSE(response->errorText.empty());
        }
    }
    // maxRedirects was left at its default of 5, so the loop ends after 1 + 5 = 6 requests.
    EXPECT_EQ(server.requestCount("/loop"), 6) << "the first request and five redirects";
    EXPECT_EQ(plain.requestCount("/plain"), 0) << "a redirect from https to http is never followed";
}

TEST(HttpClient, HeadersGoOutValidatorsComeBackGzipIsDecodedAndNotModifiedAnswersAConditionalRequest) {
    LocalHttpsServer server;
    std::string text;
    // Each round adds 27 bytes, 54000 in all, and only seven different questions occur. Such
    // repetitive text compresses far below the quarter, 13500 bytes, that is checked further down.
    for (int i = 0; i < 2000; ++i) text += "{\"question\": \"question " + std::to_string(i % 7) + "\"},";
    const std::string date = LocalHttpsServer::httpDate(1700000000);
    server.document("/doc.json", {text, "\"v1\"", date});
    server.route("/unasked", 304, "");
    HttpClient client;
    client.setSettings(trusting(server));

    const auto whole = get(client, requestWith(server.url("/doc.json"), {{"X-Trace", "first"}}, true));
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->succeeded) << whole->errorText;
    EXPECT_EQ(whole->statusCode, 200);
    EXPECT_EQ(bodyOf(*whole), text) << "decoded";
    EXPECT_LT(server.bytesSent("/doc.json"), text.size() / 4) << "it came gzipped";
    // Header lookup ignores case: the same validator is read as "ETag" here and as "etag" below.
    EXPECT_EQ(whole->header("ETag"), "\"v1\"");
    EXPECT_EQ(whole->header("last-modified"), date);
    EXPECT_EQ(server.lastRequestHeader("/doc.json", "X-Trace"), "first");

    // Sends back the validator just received, as a cache would. The match yields 304 without a
    // body, which counts as success because the request was conditional; the caller is expected to
    // go on using its earlier copy.
    const auto unchanged =
        get(client, requestWith(server.url("/doc.json"), {{"If-None-Match", whole->header("etag")}}, true));
    ASSERT_TRUE(unchanged.has_value());
    EXPECT_TRUE(unchanged->succeeded) << unchanged->errorText;
    EXPECT_TRUE(unchanged->isNotModified());
    EXPECT_TRUE(unchanged->body.empty());
    EXPECT_EQ(unchanged->header("etag"), "\"v1\"");

    // Plain: no gzip asked for, none sent.
    const auto plain = get(client, server.url("/doc.json"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(bodyOf(*plain), text);
    // An empty string stands for a header that the server did not receive.
    EXPECT_EQ(server.lastRequestHeader("/doc.json", "Accept-Encoding"), "");

    const auto unasked = get(client, server.url("/unasked"));
    ASSERT_TRUE(unasked.has_value());
    // Without a validator the caller has no copy to fall back on, so a 304 is a failure, though
    // the status is still passed on.
    EXPECT_FALSE(unasked->succeeded) << "304 answers only a conditional request";
    EXPECT_EQ(unasked->statusCode, 304);

    // A value that would end the header line (a stored validator gone bad) is not sent.
    const LogCapture log;
    // The value holds a line break and would add a second header, X-Evil, to the request. The
    // client drops the whole header and still sends the request, so the answer is a full 200 and
    // not a 304.
    const auto injected =
        get(client, requestWith(server.url("/doc.json"), {{"If-None-Match", "\"v1\"\r\nX-Evil: 1"}}, false));
    ASSERT_TRUE(injected.has_value());
    EXPECT_EQ(injected->statusCode, 200) << "sent unconditionally";
    EXPECT_EQ(server.lastRequestHeader("/doc.json", "X-Evil"), "");
    EXPECT_EQ(server.lastRequestHeader("/doc.json", "If-None-Match"), "");
    EXPECT_EQ(log.countContaining("not sending the header \"If-None-Match\""), 1);
}

TEST(HttpClient, UntrustedCertificatesAndUnreachableServersFail) {
    LocalHttpsServer trusted;
    LocalHttpsServer impostor; // a certificate of its own, not the trusted one
    LocalHttpsServer misnamed(LocalHttpsServer::Transport::Tls,
                              LocalHttpsServer::Certificate::generate("DNS:example.org"));
    // All three would answer 200 on this path, so a certificate check that let a connection
    // through would show up as a success.
    for (auto* server : {&trusted, &impostor, &misnamed}) server->route("/ok", 200, "ok");
    ClosedPort closed;

    // Each case breaks one thing. The misnamed server is paired with its own CA file, for example,
    // so its chain is accepted and only the host name can be the reason for the refusal.
    const struct {
        const char* name;
        std::string url;
        std::string caFile;
    } cases[] = {
        {"certificate signed by another key", impostor.url("/ok"), trusted.caFile()},
        {"self-signed certificate without a CA file", trusted.url("/ok"), ""},
        {"host not named by the certificate", misnamed.url("/ok"), misnamed.caFile()},
        {"refused connection", "https://127.0.0.1:" + std::to_string(closed.port()) + "/ok",
         trusted.caFile()},
        {"unsupported scheme", "ftp://127.0.0.1/ok", trusted.caFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A client for each case, so that no connection or setting is carried over from another.
        HttpClient client;
        HttpSettings settings;
        settings.caFile = c.caFile;
        client.setSettings(settings);
        const auto response = get(client, c.url);
        ASSERT_TRUE(response.has_value());
        EXPECT_FALSE(response->succeeded);
        EXPECT_FALSE(response->errorText.empty());
    }
    // The handshake has to fail before any HTTP is spoken; a count above 0 would mean that a
    // request had already been sent to an unverified server.
    for (auto* server : {&trusted, &impostor, &misnamed}) EXPECT_EQ(server->requestCount("/ok"), 0);
}

TEST(HttpClient, ServerThatNeverAnswersEndsByTheTotalTimeout) {
    LocalHttpsServer server;
    server.hold("/silent");
    HttpClient client;
    HttpSettings settings = trusting(server);
    // One second keeps the test short and ends well within the 20 seconds that get() waits, so the
    // client's own time-out produces the answer.
    settings.totalTimeoutSeconds = 1;
    client.setSettings(settings);
    const auto response = get(client, server.url("/silent"));
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->succeeded);
    EXPECT_NE(response->errorText.find("timed out"), std::string::npos) << response->errorText;
}

TEST(HttpClient, InvalidSettingsFallBackToFiniteDefaults) {
    HttpClient client;
    HttpSettings settings;
    settings.connectTimeoutSeconds = 0;
    settings.totalTimeoutSeconds = -1;
    settings.maxRedirects = -1;
    client.setSettings(settings);
    // Read back from the client, since the local structure still holds the invalid values. Zero
    // and negative times become 10 and 30 seconds and a negative redirect count becomes 5, so no
    // transfer can run without an end.
    const HttpSettings applied = client.getSettings();
    EXPECT_EQ(applied.connectTimeoutSeconds, 10);
    EXPECT_EQ(applied.totalTimeoutSeconds, 30);
    EXPECT_EQ(applied.maxRedirects, 5);
}

TEST(HttpClient, FileUrlsReadLocalFiles) {
    TempWritableDir dir;
    ASSERT_TRUE(
        engine::FileUtils::getInstance().writeStringToFile("{\"sample\":true}", dir.file("sample.json")));
    HttpClient client;
    const auto found = get(client, "file://" + dir.file("sample.json"));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->succeeded) << found->errorText;
    EXPECT_EQ(found->statusCode, 200);
    EXPECT_EQ(std::string(found->body.begin(), found->body.end()), "{\"sample\":true}");
    // There is no server behind a file URL, so the answer has status 200 and no headers; code that
    // looks for validators finds none.
    EXPECT_TRUE(found->headers.empty());
    const auto missing = get(client, "file://" + dir.file("missing.json"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->succeeded);
}

// The cap that content authors are told of is the one a client applies by default.
TEST(HttpClient, TheDefaultCapTakesABodyOfItsSizeAndRefusesALongerOne) {
    TempWritableDir dir;
    HttpClient client;
    // No setSettings() call is made in this test, so the limit in force is the client's own
    // default.
    ASSERT_EQ(client.getSettings().maxBodyBytes, HttpSettings::kDefaultMaxBodyBytes);
    // The boundary from both sides: a body of exactly the cap fits, and one byte more does not.
    for (const size_t size : {HttpSettings::kDefaultMaxBodyBytes, HttpSettings::kDefaultMaxBodyBytes + 1}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("body-" + std::to_string(size));
        { std::ofstream create(path, std::ios::binary); }
        std::filesystem::resize_file(path, size); // sparse: quick to make
        const auto answer = get(client, "file://" + path);
        ASSERT_TRUE(answer.has_value());
        const bool fits = size <= HttpSettings::kDefaultMaxBodyBytes;
        EXPECT_EQ(answer->succeeded, fits) << answer->errorText;
        // A refused body comes back empty, not cut to the cap.
        EXPECT_EQ(answer->body.size(), fits ? size : 0u);
        if (fits) continue;
        EXPECT_NE(answer->errorText.find(std::to_string(HttpSettings::kDefaultMaxBodyBytes)),
                  std::string::npos)
            << answer->errorText;
    }
}

TEST(HttpClient, PrepareRunsOnTheWorkerThenTheCallbackOnlyWhenTheMainThreadQueueIsDrainedAndOnThatThread) {
    LocalHttpsServer server;
    server.route("/ok", 200, "ok");
    HttpClient client;
    client.setSettings(trusting(server));
    // These two need no synchronisation because the callback runs on this thread, inside drain().
    // The flag for the prepare step is atomic because the worker writes it.
    bool called = false;
    std::thread::id calledOn;
    std::atomic<bool> prepared{false};
    std::thread::id preparedOn;
    std::string preparedBody;
    engine::HttpRequest request = requestFor(server.url("/ok"), [&](const HttpResponse& response) {
        called = response.succeeded;
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(prepared) << "the prepare step comes first";
    });
    request.prepare = [&](const HttpResponse& response) {
        preparedOn = std::this_thread::get_id();
        preparedBody.assign(response.body.begin(), response.body.end());
        // Stored last on purpose: a thread that sees the flag set also sees the thread id and the
        // body written before it, neither of which is atomic.
        prepared = true;
    };
    client.send(std::move(request));
    EXPECT_TRUE(client.isBusy());
    // Waits without draining, which freezes the state after the worker has queued the response and
    // before the callback runs.
    ASSERT_TRUE(waitUntil([] { return !MainThreadQueue::getInstance().empty(); }, false));
    EXPECT_TRUE(prepared) << "before the response is queued";
    EXPECT_NE(preparedOn, std::this_thread::get_id()) << "on the worker";
    EXPECT_EQ(preparedBody, "ok");
    // Leaves time for a callback wrongly started on another thread to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(called) << "ran before the queue was drained";
    EXPECT_TRUE(client.isBusy()) << "until its callback has run";
    MainThreadQueue::getInstance().drain();
    EXPECT_TRUE(called);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_FALSE(client.isBusy());
}

TEST(HttpClient, DestroyedOrShutDownClientNeverCallsBack) {
    LocalHttpsServer server;
    server.hold("/silent");
    server.route("/ok", 200, "ok");
    // Shared by the three clients below and not reset between them, so a single unwanted callback
    // is still visible at the last check.
    bool called = false;
    const auto record = [&](const HttpResponse&) { called = true; };

    {
        // Destroyed with a transfer in flight: the worker is joined at once
        // instead of waiting for the 30 s time-out.
        HttpClient client;
        client.setSettings(trusting(server));
        client.send(requestFor(server.url("/silent"), record));
        // Waits behind the silent request and is dropped with it, which is why the server later
        // counts one /ok request, the one from the next block.
        client.send(requestFor(server.url("/ok"), record));
        // The request must have reached the server first; a shutdown before that would not test
        // the interruption of a running transfer.
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("/silent") == 1; }, false));
        const auto start = Clock::now();
        client.shutdown();
        // Five seconds is generous for a slow machine yet far below the time-out, so merely
        // waiting for the transfer to expire would fail here.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(client.isBusy()) << "nothing it dropped is waited for";
    }
    {
        // Destroyed after its response was queued but before the queue ran.
        HttpClient client;
        client.setSettings(trusting(server));
        client.send(requestFor(server.url("/ok"), record));
        ASSERT_TRUE(waitUntil([] { return !MainThreadQueue::getInstance().empty(); }, false));
    }
    // The client is gone, but its entry may still be in the queue. Draining has to pass over it
    // without calling the callback.
    MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requestCount("/ok"), 1) << "requests queued behind the aborted one are dropped";

    HttpClient client;
    client.setSettings(trusting(server));
    client.send(requestFor(server.url("/ok"), record));
    ASSERT_TRUE(waitUntil([] { return !MainThreadQueue::getInstance().empty(); }, false));
    // Here the client object lives on, so the response has to be discarded by shutdown() itself
    // and not by the destructor.
    client.shutdown();
    MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(called) << "a response queued before shutdown() ran after it";
    const auto again = get(client, server.url("/ok"));
    ASSERT_TRUE(again.has_value()) << "the client works again after shutdown()";
    EXPECT_TRUE(again->succeeded);
}
