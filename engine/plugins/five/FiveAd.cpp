/*
 * Keeps one host for the whole process and passes initialisation and the loading switch on to it;
 * without a host, both log a warning and do nothing.
 */
#include "engine/plugins/five/FiveAd.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine {

namespace {

std::shared_ptr<FiveAdHost>& currentHost() {
    static std::shared_ptr<FiveAdHost> host;
    return host;
}

} // namespace

void FiveAd::initialize(FiveAdConfig config) {
    // This copy of the pointer keeps the host alive until the call returns, even if setHost
    // replaces it meanwhile.
    const auto host = currentHost();
    if (!host) {
        Log::warning("FiveAd", "no FIVE host; the SDK is not initialised");
        return;
    }
    host->initialize(config);
}

void FiveAd::enableLoading(bool enabled) {
    const auto host = currentHost();
    if (!host) {
        Log::warning("FiveAd", "no FIVE host; loading stays off");
        return;
    }
    host->enableLoading(enabled);
}

void FiveAd::setHost(std::shared_ptr<FiveAdHost> host) { currentHost() = std::move(host); }

std::shared_ptr<FiveAdHost> FiveAd::getHost() { return currentHost(); }

} // namespace engine
