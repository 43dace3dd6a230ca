#include "engine/platform/FileUrl.h"
#include "engine/platform/HttpClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace engine {

namespace {

// Returns -1 for anything but a hex digit, which the caller uses as its sign of a bad escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Closes the descriptor however the read ends.
struct OpenFile {
    int descriptor = -1;
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
};

HttpResponse failure(std::string why) {
    HttpResponse response;
    response.errorText = std::move(why);
    return response;
}

std::string tooLarge(size_t maxBodyBytes) {
    return "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
}

} // namespace

std::optional<std::string> pathOfFileUrl(std::string_view url, std::string& why) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size() || urlScheme(std::string(url)) != "file") {
        why = "not a file:// address";
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    // The slash stays as the start of the path: "localhost/tmp/a" becomes "/tmp/a".
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    // Also turns away other hosts, since "host/a" does not begin with a slash.
    if (!rest.starts_with('/')) {
        why = "a file:// address names a file of this machine by its absolute path";
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie within the text, so "%4" at the end is refused without reading past
        // it.
        const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
        if (low < 0) {
            why = "a bad percent escape in the file:// address";
            return std::nullopt;
        }
        const char decoded = static_cast<char>(high * 16 + low);
        // open takes a C string, which would end at the NUL and name a different file.
        if (decoded == '\0') {
            why = "an escaped NUL in the file:// address";
            return std::nullopt;
        }
        // Decoded once and not scanned again: "%2541" gives "%41".
        path += decoded;
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    return path;
}

HttpResponse readFileUrl(const std::string& url, size_t maxBodyBytes) {
    std::string why;
    const std::optional<std::string> path = pathOfFileUrl(url, why);
    if (!path) return failure(why + ": " + url);
    // O_NONBLOCK: a FIFO opens at once (and is refused below) instead of holding the worker.
    OpenFile file{::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.descriptor < 0) return failure("cannot open " + *path + ": " + std::strerror(errno));
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return failure(*path + " is not a regular file");
    const auto size = static_cast<size_t>(info.st_size);
    if (size > maxBodyBytes) return failure(tooLarge(maxBodyBytes));
    HttpResponse response;
    std::vector<char>& body = response.body;
    // One byte beyond the size seen, so that a file growing meanwhile is noticed.
    body.resize(size + 1);
    size_t got = 0;
    while (true) {
        // The limit plus one is room enough to notice an oversized body. Here got is at most
        // maxBodyBytes, so the buffer does grow and read is not asked for 0 bytes, which would
        // look like the end.
        if (got == body.size()) body.resize(std::min(body.size() * 2, maxBodyBytes + 1));
        const ssize_t read = ::read(file.descriptor, body.data() + got, body.size() - got);
        if (read == 0) break;
        if (read < 0) {
            // A signal interrupted the read before any data came; it is simply repeated.
            if (errno == EINTR) continue;
            return failure("cannot read " + *path + ": " + std::strerror(errno));
        }
        got += static_cast<size_t>(read);
        if (got > maxBodyBytes) return failure(tooLarge(maxBodyBytes));
    }
    // Cuts off the spare byte, and more if the file shrank after fstat.
    response.body.resize(got);
    response.statusCode = 200;
    response.succeeded = true;
    return response;
}

} // namespace engine
