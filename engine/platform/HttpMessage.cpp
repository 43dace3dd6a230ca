/*
 * Holds the header and status rules that the transports share. Raw answer lines become name and
 * value pairs through addHeaderLine(), and header() later searches them without regard to case.
 * isSendable() decides which request headers may go out, and isConditional() relies on it too.
 */
#include "engine/platform/HttpMessage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// RFC 9110's token characters.
bool isTokenCharacter(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string HttpResponse::header(std::string_view name) const {
    const auto found = std::find_if(headers.begin(), headers.end(),
                                    [name](const HttpHeader& header) { return sameName(header.name, name); });
    // A missing header and one with an empty value look the same to the caller.
    return found == headers.end() ? "" : found->value;
}

bool HttpRequest::isConditional() const {
    return std::any_of(headers.begin(), headers.end(), [](const HttpHeader& header) {
        // A validator that is left out of the request cannot make a 304 a valid answer.
        return isSendable(header) &&
               (sameName(header.name, "If-None-Match") || sameName(header.name, "If-Modified-Since"));
    });
}

void addHeaderLine(std::vector<HttpHeader>& headers, std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line.starts_with("HTTP/")) return;
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    // For "Age: 5\r\n" the value starts as " 5\r\n", first and last are both 1, and "5" remains. A
    // value of blanks alone gives npos and is kept as an empty string.
    value = first == std::string_view::npos ? std::string_view() : value.substr(first, last - first + 1);
    headers.push_back({std::move(name), std::string(value)});
}

bool httpStatusSucceeds(long status, bool conditionalRequest) {
    return (status >= 200 && status <= 299) || (status == 304 && conditionalRequest);
}

bool isSendable(const HttpHeader& header) {
    // Needed apart, since all_of is true for an empty name.
    if (header.name.empty()) return false;
    const bool tokenName = std::all_of(header.name.begin(), header.name.end(), [](char c) {
        return isTokenCharacter(static_cast<unsigned char>(c));
    });
    // Tabs may stand in a value; no other control character, nor DEL.
    const bool plainValue = std::none_of(header.value.begin(), header.value.end(), [](char c) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
    return tokenName && plainValue;
}

} // namespace engine
