/*
 * Hands requests to a transport and keeps account of their outstanding answers in an
 * HttpDeliveries object that both the client and the transport use.
 */
#include "engine/platform/HttpClient.h"

#include "engine/platform/HttpDeliveries.h"
#include "engine/platform/HttpTransport.h"

namespace engine {

struct HttpClient::Impl {
    // Must stay declared before transport: members are initialised in declaration order, and
    // transport is built from this pointer.
    std::shared_ptr<HttpDeliveries> deliveries = std::make_shared<HttpDeliveries>();
    HttpTransport transport{deliveries};
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {}

HttpClient::~HttpClient() { shutdown(); }

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

void HttpClient::setSettings(const HttpSettings& settings) {
    impl_->transport.setSettings(settings.sanitised());
}

HttpSettings HttpClient::getSettings() const { return impl_->transport.getSettings(); }

void HttpClient::send(HttpRequest request) {
    impl_->transport.send(std::move(request), impl_->deliveries->sent());
}

void HttpClient::shutdown() {
    // Deliveries are forgotten first, so an answer finishing during stop() is already disowned.
    impl_->deliveries->forget();
    impl_->transport.stop();
}

bool HttpClient::isBusy() const { return impl_->deliveries->hasOutstanding(); }

} // namespace engine
