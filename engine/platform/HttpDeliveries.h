#pragma once

#include "engine/platform/HttpMessage.h"

#include <memory>
#include <mutex>

namespace engine {

// What the HTTP client does with its answers on every platform: a request's
// prepare step where the answer arrives, then its callback on the main
// thread (MainThreadQueue), and nothing for a request sent before the last
// shutdown, even when its answer was already queued. Each request carries
// the generation it was sent in; forgetting starts a new one. Thread safe.
class HttpDeliveries : public std::enable_shared_from_this<HttpDeliveries> {
public:
    HttpDeliveries();

    // A request is sent: the generation it belongs to. It counts as
    // outstanding until its callback has run (or it is forgotten).
    unsigned sent();
    // The answer to a request sent in sentIn.
    void deliver(unsigned sentIn, HttpRequest request, HttpResponse response);
    // Shutdown: what was sent so far is neither prepared nor called back.
    void forget();
    bool isCurrent(unsigned sentIn) const;
    bool hasOutstanding() const;

private:
    void answered(unsigned sentIn);

    mutable std::mutex mutex_;
    unsigned generation_ = 0;
    int outstanding_ = 0; // requests of this generation whose callbacks have not run
};

} // namespace engine
