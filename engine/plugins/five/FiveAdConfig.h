#pragma once

#include "engine/plugins/five/FiveAdFormat.h"

#include <set>
#include <string>

namespace engine {

// What FiveAd::initialize configures: the application id, the enabled
// formats (none at first) and whether test ads are served.
class FiveAdConfig {
public:
    explicit FiveAdConfig(std::string id) : appId(std::move(id)) {}

    std::string appId;
    std::set<FiveAdFormat> formats;
    bool isTest = false;
};

} // namespace engine
