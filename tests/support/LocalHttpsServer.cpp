/*
 * Runs a small HTTP/1.1 server on a loopback port, over TLS or plain, with answers the test sets
 * per path. One thread accepts; each connection gets a thread of its own that reads one request
 * head in serve, looks the path up with routeFor, answers and closes. The routes, the extra
 * headers and the record of exchanges are shared between the test and those threads under mutex_.
 * stop writes one byte to a pipe that both poll loops watch, then joins the threads before it
 * closes the descriptors they use.
 */
#include "LocalHttpsServer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/socket.h>

namespace {

// Every wait in the server ends after this long without progress.
constexpr int kIdleMilliseconds = 10000;

// The free function is a template argument rather than a stored pointer, so the smart pointers
// below carry no extra state.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* pointer) const { Free(pointer); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("LocalHttpsServer: " + what); }

std::string bioText(BIO* bio) {
    char* data = nullptr;
    // The bytes belong to the BIO and have no terminating zero, so they are copied by length while
    // it is still alive.
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

// Adds one extension given in OpenSSL's configuration syntax, such as "critical,CA:TRUE". The
// certificate stands as both issuer and subject because it signs itself. X509_add_ext stores a
// copy, so the extension made here is freed.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) fail("cannot make extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Certificates made here share one issuer name, so a random serial is what tells them apart.
// X509_get_serialNumber returns the certificate's own field, which is filled in place.
void setRandomSerial(X509* certificate) {
    BIGNUM* number = BN_new();
    BN_rand(number, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
}

std::string writeTemporaryFile(const std::string& content) {
    std::error_code error;
    std::string path = (std::filesystem::temp_directory_path(error) / "quillmere-ca-XXXXXX").string();
    // mkstemp replaces the six X's inside path itself, so path afterwards names the file that was
    // created. Removing it is left to the caller.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) fail("cannot create the certificate file");
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written) fail("cannot write the certificate file");
    return path;
}

std::string reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of a header in a request head ("" when absent).
std::string headerOf(const std::string& head, const std::string& name) {
    // The colon is part of the comparison, so a name does not match a longer one that begins with
    // it.
    const std::string wanted = lowerCase(name) + ":";
    // Starting at the first line break skips the request line. In "GET / HTTP/1.1", "Host: x" the
    // first line looked at is "Host: x". The first match wins, and an empty head gives "".
    size_t lineStart = head.find("\r\n");
    while (lineStart != std::string::npos) {
        lineStart += 2;
        const size_t lineEnd = head.find("\r\n", lineStart);
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        if (lowerCase(line.substr(0, wanted.size())) == wanted) {
            const size_t first = line.find_first_not_of(" \t", wanted.size());
            return first == std::string::npos ? "" : line.substr(first);
        }
        lineStart = lineEnd;
    }
    return "";
}

// Seconds since 1970 of an HTTP date, or -1.
long long parseHttpDate(const std::string& text) {
    std::tm parts{};
    const char* end = ::strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    // strptime returns where it stopped, so text left over after "GMT" is refused as well as text
    // that does not fit.
    if (end == nullptr || *end != '\0') return -1;
    // timegm reads the parts as UTC, where mktime would apply the machine's time zone. "Thu, 01
    // Jan 1970 00:01:00 GMT" gives 60.
    return static_cast<long long>(::timegm(&parts));
}

// Whether an If-None-Match list ("a", W/"b", *) names the tag.
bool namesTag(const std::string& list, const std::string& etag) {
    if (list.find('*') != std::string::npos) return true;
    // Dropping the W/ mark from both sides makes the comparison weak, so W/"a" and "a" count as
    // the same tag.
    const auto bare = [](std::string tag) { return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag; };
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string item = list.substr(start, comma - start);
        item.erase(0, item.find_first_not_of(" \t"));
        // For an item of blanks nothing is found, and npos + 1 wraps to 0, which leaves it empty.
        // The test for an empty etag then keeps such an item from matching a document without a
        // tag.
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!etag.empty() && bare(item) == bare(etag)) return true;
        start = comma + 1;
    }
    return false;
}

bool isUnchangedFor(const LocalHttpsServer::Document& document, const std::string& requestHead) {
    if (!document.honourValidators) return false;
    const std::string noneMatch = headerOf(requestHead, "If-None-Match");
    // If-None-Match decides alone when it is present; the date is looked at only without it, as
    // HTTP requires.
    if (!noneMatch.empty()) return namesTag(noneMatch, document.etag);
    const long long since = parseHttpDate(headerOf(requestHead, "If-Modified-Since"));
    const long long modified = parseHttpDate(document.lastModified);
    // A missing or unreadable date is -1 and means changed. With modified at 1000, since 1000 is
    // unchanged and since 999 is changed.
    return since >= 0 && modified >= 0 && modified <= since;
}

std::string gzipped(const std::string& text) {
    z_stream stream{};
    // 15 bits of window, plus 16: a gzip wrapper rather than zlib's.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("cannot start gzip");
    // deflateBound gives the largest size the output can take with these settings, so a single
    // deflate call with Z_FINISH is enough. It has to follow deflateInit2, which fixes the
    // settings.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is released before the result is checked, so the exception does not leak zlib's
    // memory.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) fail("cannot gzip");
    return out;
}

} // namespace

// Gives the form parseHttpDate reads: 0 becomes "Thu, 01 Jan 1970 00:00:00 GMT", 29 characters.
std::string LocalHttpsServer::httpDate(long long secondsSinceEpoch) {
    const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    ::gmtime_r(&moment, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

LocalHttpsServer::Certificate LocalHttpsServer::Certificate::generate(const std::string& subjectAltNames) {
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr certificate(X509_new());
    if (!key || !certificate) fail("cannot generate a key");
    // The version field counts from zero, so 2 means X.509 version 3, the one that allows
    // extensions.
    X509_set_version(certificate.get(), 2);
    setRandomSerial(certificate.get());
    // Valid from an hour ago, which tolerates a clock that runs somewhat behind, until 7 days from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("quillmere tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("quillmere test server"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // CA:TRUE here and keyCertSign below let a client take this one certificate as its trust
    // anchor, while serverAuth lets the server present it too.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), NID_subject_alt_name, subjectAltNames.c_str());
    // "hash" is computed from the public key, which must therefore be set already.
    addExtension(certificate.get(), NID_subject_key_identifier, "hash");
    // The signature covers all the fields above, so a change made after this point would
    // invalidate it.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) fail("cannot sign the certificate");

    BioPtr certificateBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certificateBio.get(), certificate.get());
    // Without a cipher the key is written unencrypted, so the constructor can read it back without
    // a passphrase.
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return Certificate{bioText(certificateBio.get()), bioText(keyBio.get())};
}

// For plain transport the context stays null, which serve hands on to Connection as the sign to
// use no TLS. SSL_CTX_free accepts null.
struct LocalHttpsServer::SslContext {
    SSL_CTX* context = nullptr;
    ~SslContext() { SSL_CTX_free(context); }
};

// One accepted socket, TLS or plain, with waits that end when the server stops.
class LocalHttpsServer::Connection {
public:
    // Takes over fd and closes it at the end; stopFd stays the server's. The socket is made
    // non-blocking so that waiting happens in wait(), where a stop can end it.
    Connection(int fd, SSL_CTX* context, int stopFd) : fd_(fd), stopFd_(stopFd) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        if (context != nullptr) {
            ssl_ = SSL_new(context);
            SSL_set_fd(ssl_, fd_);
        }
    }
    ~Connection() {
        if (ssl_ != nullptr) {
            // OpenSSL forbids SSL_shutdown on a connection whose handshake failed, hence the flag.
            if (handshakeDone_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
        ERR_clear_error();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool handshake() {
        if (ssl_ == nullptr) return true;
        handshakeDone_ = retry([this] { return SSL_accept(ssl_); }) > 0;
        return handshakeDone_;
    }

    // Bytes read (> 0), or 0 when the peer closed, the server stopped or an error occurred.
    size_t readSome(char* buffer, size_t size) {
        if (ssl_ != nullptr) {
            const int result = retry([&] { return SSL_read(ssl_, buffer, static_cast<int>(size)); });
            return result > 0 ? static_cast<size_t>(result) : 0;
        }
        while (true) {
            const ssize_t result = ::recv(fd_, buffer, size, 0);
            if (result > 0) return static_cast<size_t>(result);
            // 0 means the peer closed. EAGAIN and EINTR lead to wait() and another try; other
            // errors end the reading.
            if (result == 0 || (errno != EAGAIN && errno != EINTR)) return 0;
            if (!wait(POLLIN)) return 0;
        }
    }

    bool writeAll(const char* data, size_t size) {
        while (size > 0) {
            size_t written = 0;
            if (ssl_ != nullptr) {
                // After a wait, OpenSSL expects the same buffer and length again. retry repeats
                // the call unchanged, and data and size move on only after success.
                const int result = retry([&] { return SSL_write(ssl_, data, static_cast<int>(size)); });
                if (result <= 0) return false;
                written = static_cast<size_t>(result);
            } else {
                // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a
                // signal. send may take just part of the data, so the loop goes on with the rest.
                const ssize_t result = ::send(fd_, data, size, MSG_NOSIGNAL);
                if (result < 0) {
                    if ((errno != EAGAIN && errno != EINTR) || !wait(POLLOUT)) return false;
                    continue;
                }
                written = static_cast<size_t>(result);
            }
            data += written;
            size -= written;
        }
        return true;
    }
    bool writeAll(const std::string& text) { return writeAll(text.data(), text.size()); }

    // Until the peer closes the connection or the server stops.
    void holdOpen() {
        char buffer[256];
        // What arrives is thrown away. A peer that sends nothing for kIdleMilliseconds ends this
        // too, since wait() then gives up and readSome returns 0.
        while (readSome(buffer, sizeof buffer) > 0) {}
    }

private:
    // True when fd is ready for events; false on stop, time-out or error.
    bool wait(short events) const {
        pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
        while (true) {
            const int ready = ::poll(fds, 2, kIdleMilliseconds);
            if (ready < 0 && errno == EINTR) continue;
            // The stop pipe is checked before ready is reported, so a stop wins even when the
            // socket has data. A hang-up or socket error counts as ready and shows in the next
            // read or write.
            if (ready <= 0 || (fds[1].revents & POLLIN) != 0) return false;
            return true;
        }
    }

    // Repeats an OpenSSL call until it succeeds or fails for good. The direction to wait for comes
    // from SSL_get_error, not from the call, because a TLS read may need to write first and the
    // reverse. Time-out, stop, close and failure all come back as 0.
    template <typename Operation>
    int retry(Operation operation) {
        while (true) {
            const int result = operation();
            if (result > 0) return result;
            const int error = SSL_get_error(ssl_, result);
            if (error == SSL_ERROR_WANT_READ) {
                if (!wait(POLLIN)) return 0;
            } else if (error == SSL_ERROR_WANT_WRITE) {
                if (!wait(POLLOUT)) return 0;
            } else {
                return 0;
            }
        }
    }

    int fd_;
    int stopFd_;
    SSL* ssl_ = nullptr;
    bool handshakeDone_ = false;
};

LocalHttpsServer::LocalHttpsServer(Transport transport, Certificate certificate)
    : transport_(transport), ssl_(std::make_unique<SslContext>()) {
    if (transport_ == Transport::Tls) {
        ssl_->context = SSL_CTX_new(TLS_server_method());
        BioPtr certificateBio(BIO_new_mem_buf(certificate.certificatePem.data(),
                                              static_cast<int>(certificate.certificatePem.size())));
        BioPtr keyBio(BIO_new_mem_buf(certificate.privateKeyPem.data(),
                                      static_cast<int>(certificate.privateKeyPem.size())));
        CertPtr x509(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
        KeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
        if (ssl_->context == nullptr || !x509 || !key ||
            SSL_CTX_use_certificate(ssl_->context, x509.get()) != 1 ||
            SSL_CTX_use_PrivateKey(ssl_->context, key.get()) != 1) {
            fail("cannot set up TLS");
        }
        // Holds the certificate without its key, for a client to trust; stop removes it.
        caFile_ = writeTemporaryFile(certificate.certificatePem);
    }
    // The pipe comes before the accept thread, which polls it from its first round.
    if (::pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide;
    // getsockname then tells which it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpsServer::~LocalHttpsServer() { stop(); }

// Ends the server and waits for its threads; a second call, such as the destructor's after a
// test's own, returns at once.
void LocalHttpsServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    const char byte = 1;
    // The byte is never read: the pipe stays readable and wakes every wait.
    [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &byte, 1);
    // The accept thread is joined first. After that nothing adds to connectionThreads_, so the
    // swap below gets them all.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(connectionThreads_);
    }
    // Joined without holding mutex_, because a connection thread may still need it in routeFor or
    // answered and would wait forever. The descriptors are closed only afterwards, as these
    // threads poll them.
    for (auto& thread : threads) thread.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    if (!caFile_.empty()) ::unlink(caFile_.c_str());
}

// Replaces what the path had before. A request already being served keeps its own copy of the old
// route, and the path's counts go on.
void LocalHttpsServer::route(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{Kind::Answer, status, std::move(body), "", 0, true, {}};
}

void LocalHttpsServer::redirect(const std::string& path, const std::string& location, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{Kind::Answer, status, "", location, 0, true, {}};
}

void LocalHttpsServer::hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The status 0 is never sent: serve returns before it builds an answer. The request is
    // counted, but lastStatus does not change.
    routes_[path] = Route{Kind::Hold, 0, "", "", 0, true, {}};
}

// The body is produced while sending, so no memory of that size is needed. Without an announced
// length, the client learns the end from the closing connection.
void LocalHttpsServer::largeBody(const std::string& path, size_t bytes, bool announceLength) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{Kind::Large, 200, "", "", bytes, announceLength, {}};
}

void LocalHttpsServer::document(const std::string& path, Document document) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{Kind::Document, 200, "", "", 0, true, std::move(document)};
}

std::string LocalHttpsServer::url(const std::string& path) const {
    const char* scheme = transport_ == Transport::Tls ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpsServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = exchanges_.find(path);
    return found == exchanges_.end() ? 0 : found->second.requests;
}

// Adds up over the path's requests and includes the header bytes, counted before encryption.
size_t LocalHttpsServer::bytesSent(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = exchanges_.find(path);
    return found == exchanges_.end() ? 0 : found->second.bytesSent;
}

int LocalHttpsServer::lastStatus(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = exchanges_.find(path);
    return found == exchanges_.end() ? 0 : found->second.lastStatus;
}

std::string LocalHttpsServer::lastRequestHeader(const std::string& path, const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = exchanges_.find(path);
    return found == exchanges_.end() ? "" : headerOf(found->second.lastRequest, name);
}

void LocalHttpsServer::answered(const std::string& path, int status, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    Exchange& exchange = exchanges_[path];
    exchange.bytesSent += bytes;
    exchange.lastStatus = status;
}

void LocalHttpsServer::acceptLoop() {
    // OpenSSL writes with write(): a client that hung up must give EPIPE,
    // not kill the test. Connection threads inherit the mask.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    while (true) {
        // No time limit: the thread sleeps until a client connects or stop writes to the pipe.
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN) != 0) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Held while the thread is added, since stop swaps the same vector. Threads that have
        // finished stay in it until stop joins them.
        std::lock_guard<std::mutex> lock(mutex_);
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

// The line goes into later answers on whatever path, and lines add up; held requests get none.
void LocalHttpsServer::addHeader(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    extraHeaders_ += line + "\r\n";
}

// Records the request and picks its route under one lock, so paths without a route are counted as
// well and get a 404. The route is returned by value, which lets serve work on it unlocked while
// the test changes routes.
LocalHttpsServer::Route LocalHttpsServer::routeFor(const std::string& path, const std::string& requestHead) {
    std::lock_guard<std::mutex> lock(mutex_);
    Exchange& exchange = exchanges_[path];
    ++exchange.requests;
    exchange.lastRequest = requestHead;
    const auto found = routes_.find(path);
    if (found != routes_.end()) return found->second;
    return Route{Kind::Answer, 404, "not found", "", 0, true, {}};
}

void LocalHttpsServer::serve(int fd) {
    Connection connection(fd, ssl_->context, stopPipe_[0]);
    if (!connection.handshake()) return;
    std::string request;
    char buffer[4096];
    // The whole text is searched each time because the blank line may be split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        // Tested before each read of up to 4096 bytes, so a head without an end is dropped after
        // at most 65536 + 4096 = 69632 bytes.
        if (request.size() > 64 * 1024) return;
        const size_t count = connection.readSome(buffer, sizeof buffer);
        if (count == 0) return;
        request.append(buffer, count);
    }
    // "GET /path?query HTTP/1.1"
    const size_t start = request.find(' ');
    const size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return;
    const std::string target = request.substr(start + 1, end - start - 1);
    // The query is cut off, so "/a.json?v=2" is looked up and counted as "/a.json".
    const std::string path = target.substr(0, target.find('?'));
    // The + 2 keeps the line break of the last header, so each header line in head ends the way
    // headerOf expects.
    const std::string head = request.substr(0, request.find("\r\n\r\n") + 2);
    Route route = routeFor(path, head);

    if (route.kind == Kind::Hold) {
        connection.holdOpen();
        return;
    }
    std::string extra;
    // Must come before the status line is built, as it sets the route's status and body.
    if (route.kind == Kind::Document) extra = answerDocument(route, head);
    std::string answer =
        "HTTP/1.1 " + std::to_string(route.status) + " " + reasonPhrase(route.status) + "\r\n";
    answer += "Connection: close\r\n" + extra;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answer += extraHeaders_;
    }
    if (!route.location.empty()) answer += "Location: " + route.location + "\r\n";
    if (route.kind == Kind::Large) {
        if (route.announceLength) answer += "Content-Length: " + std::to_string(route.bytes) + "\r\n";
        answer += "\r\n";
        if (!connection.writeAll(answer)) return;
        const std::string chunk(64 * 1024, 'x');
        size_t sent = 0;
        // For 100000 bytes the chunks are 65536 and 34464. sent then stands at 131072, which the
        // min below brings back to 100000. When a write fails, sent counts just the chunks written
        // in full.
        for (; sent < route.bytes; sent += chunk.size()) {
            if (!connection.writeAll(chunk.data(), std::min(chunk.size(), route.bytes - sent))) break;
        }
        answered(path, route.status, answer.size() + std::min(sent, route.bytes));
        return;
    }
    // The length is that of the body as sent, so after compression it is the gzip size.
    answer += "Content-Length: " + std::to_string(route.body.size()) + "\r\n\r\n" + route.body;
    if (connection.writeAll(answer)) answered(path, route.status, answer.size());
}

// Turns a document route into its answer to this request: the status and
// body, and the header lines to send with them.
std::string LocalHttpsServer::answerDocument(Route& route, const std::string& requestHead) {
    const Document& document = route.document;
    std::string headers;
    if (!document.etag.empty()) headers += "ETag: " + document.etag + "\r\n";
    if (!document.lastModified.empty()) headers += "Last-Modified: " + document.lastModified + "\r\n";
    // The validators are already in headers here, so a 304 carries them as a 200 does.
    if (isUnchangedFor(document, requestHead)) {
        route.status = 304;
        route.body.clear();
        return headers;
    }
    route.status = 200;
    const bool gzip = document.gzipOnRequest &&
                      lowerCase(headerOf(requestHead, "Accept-Encoding")).find("gzip") != std::string::npos;
    route.body = gzip ? gzipped(document.body) : document.body;
    if (gzip) headers += "Content-Encoding: gzip\r\n";
    return headers;
}
