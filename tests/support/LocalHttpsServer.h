#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A real HTTPS (or plain HTTP) server for tests, on 127.0.0.1 and a port the
// system picks, answering GET requests from its own threads. Routes are set
// per path; any other path answers 404. Stops (and joins every thread) on
// stop() or destruction, also while a route is holding a connection open.
class LocalHttpsServer {
public:
    struct Certificate {
        std::string certificatePem;
        std::string privateKeyPem;
        // A fresh self-signed certificate (and key) for the given subject
        // alternative names, by default 127.0.0.1 and localhost.
        static Certificate generate(const std::string& subjectAltNames = "IP:127.0.0.1,DNS:localhost");
    };
    enum class Transport { Tls, Plain };

    explicit LocalHttpsServer(Transport transport = Transport::Tls,
                              Certificate certificate = Certificate::generate());
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    void route(const std::string& path, int status, std::string body);
    void redirect(const std::string& path, const std::string& location, int status = 302);
    // Reads the request and never answers; the connection stays open until
    // the client gives up or the server stops.
    void hold(const std::string& path);
    // A body of the given size, streamed; without announceLength it has no
    // Content-Length and ends when the connection closes.
    void largeBody(const std::string& path, size_t bytes, bool announceLength = true);
    // A header line ("Name: value") sent with every answer, e.g. the CORS
    // header a browser needs to read a server of another origin.
    void addHeader(const std::string& line);

    // A document served as a web server serves a file: with its validators,
    // 304 Not Modified to a request whose If-None-Match names its tag (or,
    // without If-None-Match, whose If-Modified-Since is not before its
    // date), and gzipped for a request that accepts gzip.
    struct Document {
        std::string body;
        std::string etag;         // as sent, quotes included; "" for none
        std::string lastModified; // an HTTP date; "" for none
        bool gzipOnRequest = true;
        // false: a server that ignores the validators (200 every time).
        bool honourValidators = true;
    };
    void document(const std::string& path, Document document);
    // An HTTP date for a moment (seconds since 1970).
    static std::string httpDate(long long secondsSinceEpoch);

    uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" + path ("http://" for Transport::Plain).
    std::string url(const std::string& path) const;
    // File holding the server's certificate, for a client to trust.
    const std::string& caFile() const { return caFile_; }
    int requestCount(const std::string& path) const;
    // Bytes written in answers to path (status lines, headers and bodies).
    size_t bytesSent(const std::string& path) const;
    // The status of the last answer to path (0 before any).
    int lastStatus(const std::string& path) const;
    // A header of the last request for path ("" when it had none of that name).
    std::string lastRequestHeader(const std::string& path, const std::string& name) const;

    void stop();

private:
    enum class Kind { Answer, Hold, Large, Document };
    struct Route {
        Kind kind = Kind::Answer;
        int status = 200;
        std::string body;
        std::string location;
        size_t bytes = 0;
        bool announceLength = true;
        Document document;
    };
    struct Exchange {
        int requests = 0;
        size_t bytesSent = 0;
        int lastStatus = 0;
        std::string lastRequest; // its head: request line and headers
    };
    class Connection;

    void acceptLoop();
    void serve(int fd);
    Route routeFor(const std::string& path, const std::string& requestHead);
    static std::string answerDocument(Route& route, const std::string& requestHead);
    void answered(const std::string& path, int status, size_t bytes);

    Transport transport_;
    struct SslContext;
    std::unique_ptr<SslContext> ssl_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::string caFile_;
    bool stopped_ = false;

    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, Exchange> exchanges_;
    std::string extraHeaders_;
    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;
};
