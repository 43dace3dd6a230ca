// Linked into every test executable: the environment all tests share, set
// before any test (or SDL) reads it. Values already set by the caller win.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("QUILLMERE_SOURCE_DIR", QUILLMERE_SOURCE_DIR, 0);
    }
};

const TestEnvironment environment;

} // namespace
