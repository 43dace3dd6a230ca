#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a request sends and an answer brings, whatever carries them (libcurl
// on a desktop, the browser's fetch on the web).

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpResponse {
    // A complete transfer with a status of 200 to 299, or 304 (Not Modified)
    // in answer to a conditional request.
    bool succeeded = false;
    long statusCode = 0;
    // Decoded when it came compressed; empty for 304.
    std::vector<char> body;
    std::string errorText;
    // The final answer's headers (after any redirect), names in lower case;
    // none for a file:// address.
    std::vector<HttpHeader> headers;

    bool isNotModified() const { return statusCode == 304; }
    // The value of the first header of that name (in any case), or "".
    std::string header(std::string_view name) const;
};

struct HttpRequest {
    std::string url; // https://, http:// or file://
    std::function<void(const HttpResponse&)> callback;
    // Sent with an http(s) request; a header that cannot be sent as it is
    // (see isSendable) is left out with a log line.
    std::vector<HttpHeader> headers;
    // Asks for a compressed body (gzip); the body handed back is decoded.
    bool acceptCompressed = false;
    // Runs with every response before its callback: on the worker thread
    // where the platform has one (the place for heavy work on a large body,
    // such as reading and storing it, off the main thread), else on the main
    // thread just before the callback. Not run for a response that will not
    // be delivered (after shutdown).
    std::function<void(const HttpResponse&)> prepare;

    // Whether it asks for the document only when it changed (If-None-Match
    // or If-Modified-Since): then 304 is an answer, not a failure.
    bool isConditional() const;
};

// Whether a complete answer with this status succeeds.
bool httpStatusSucceeds(long status, bool conditionalRequest);

// A name of token characters, and a value without control characters (so
// that neither can end the header line or start another).
bool isSendable(const HttpHeader& header);

// Adds the header of one line of an answer ("Name: value", line end and
// blanks around the value trimmed, the name in lower case); a line that is
// not a header (a status line, a blank line) adds nothing.
void addHeaderLine(std::vector<HttpHeader>& headers, std::string_view line);

} // namespace engine
