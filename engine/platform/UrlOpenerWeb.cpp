// Links in a browser open in a new tab, cut off from this page.
#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, quillmere_open_tab, (const char* url), {
    // With noopener the browser gives no window back, so a blocked pop-up
    // cannot be told from an opened one.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});
// clang-format on

namespace engine {

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableAddress(url)) {
        Log::warning("url", "not opening \"" + url + "\": not an http, https or mailto address");
        return false;
    }
    quillmere_open_tab(url.c_str());
    Log::info("url", "opened " + url);
    return true;
}

} // namespace engine
