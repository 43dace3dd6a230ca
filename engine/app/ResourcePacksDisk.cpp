// The desktop's resource packs: every file ships with the program, so a
// request is answered at once.
#include "engine/app/ResourcePacks.h"

namespace engine {

void ResourcePacks::request(const std::vector<std::string>&, std::function<void(bool)> done) { done(true); }

void ResourcePacks::requestQuietly(const std::vector<std::string>&, std::function<void(bool)> done) {
    done(true);
}

void ResourcePacks::prefetch(const std::vector<std::string>&) {}

} // namespace engine
