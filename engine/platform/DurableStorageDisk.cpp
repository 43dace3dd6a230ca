// The desktop's writable directory is a directory on disk: writes are synced
// where they are made (FileUtils, the store), so loading and saving are done.
#include "engine/platform/DurableStorage.h"

namespace engine {

void DurableStorage::load(const std::string&, std::function<void(bool)> ready) {
    if (ready) ready(true);
}

void DurableStorage::persist() {}

bool DurableStorage::isPersisting() { return false; }

} // namespace engine
