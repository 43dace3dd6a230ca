#pragma once

namespace engine {

// The platform layer under the frame loop: started before the output is made
// and stopped after everything that uses it has gone; its clock and its way
// of waiting pace a window's frames.
class PlatformSession {
public:
    // With video for a window, else events alone (and, unless the caller
    // chose another, the silent audio device: nobody listens to a run
    // without a window). False, with a log line, when it cannot start.
    static bool start(bool withVideo);
    static void stop();

    // Milliseconds since the start.
    static unsigned long long milliseconds();
    static void sleep(unsigned long long milliseconds);
};

} // namespace engine
