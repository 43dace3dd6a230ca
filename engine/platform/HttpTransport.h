#pragma once

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpDeliveries.h"

#include <memory>

namespace engine {

// How the HTTP client's requests travel on one platform: libcurl on a
// worker thread on a desktop (HttpTransportCurl.cpp), the browser's fetch on the
// web (HttpTransportWeb.cpp). One request after another; each answer goes to
// the deliveries with the generation its request was sent in.
class HttpTransport {
public:
    explicit HttpTransport(std::shared_ptr<HttpDeliveries> deliveries);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Settings already sanitised.
    void setSettings(const HttpSettings& settings);
    HttpSettings getSettings() const;
    void send(HttpRequest request, unsigned sentIn);
    // Aborts the transfer in flight and drops the queued ones; returns once
    // none of them runs any more. A later send() starts afresh.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
