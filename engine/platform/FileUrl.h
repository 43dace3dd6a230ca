#pragma once

#include "engine/platform/HttpMessage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The local path a file:// address names: file:///absolute/path or
// file://localhost/absolute/path, percent escapes decoded. Nullopt, with why,
// for another host, a relative path, a bad escape or an escaped NUL.
std::optional<std::string> pathOfFileUrl(std::string_view url, std::string& why);

// A file:// address answered as the HTTP client answers it: status 200 with
// the whole file when it is a regular file of at most maxBodyBytes, else a
// failure saying why. Read directly, without loading the transfer library.
HttpResponse readFileUrl(const std::string& url, size_t maxBodyBytes);

} // namespace engine
