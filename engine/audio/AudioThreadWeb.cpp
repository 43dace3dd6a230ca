#include "engine/audio/AudioWorker.h"

namespace engine {

// The page has no threads: the caller loads the mixer and does each call at once.
bool AudioWorker::startThread() { return false; }

} // namespace engine
