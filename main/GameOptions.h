#pragma once

#include "host/DesktopHost.h"
#include "main/Autoplay.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
}

// The game's own options of the program (the rest are the engine's); the
// page passes its address's testing options the same way.
struct GameOptions {
    std::string configBase;
    std::string hostSettings;
    std::string caFile;
    long long httpTimeoutSeconds = 0; // 0: the client's own
    std::optional<long long> autoplay;
    long long seed = 1;
    long long monkey = 0;
    std::string screenshotDir;
};

// Takes the game's own options out of the arguments; the rest are the engine's.
bool takeGameOptions(int argc, char** argv, GameOptions& game, std::vector<std::string>& rest,
                     std::string& error);

extern const char* const kGameUsage;

// Gives the HTTP client the --ca-file and --http-timeout settings.
void applyHttpOptions(const GameOptions& game);

// What the game is played through: the host (the desktop's views, or the
// page's) with its bridge methods and FIVE side registered, and with
// --autoplay the autoplay between it and the frame loop. Unregisters them
// when it goes.
class GameSession {
public:
    // hostDir: where the host keeps its log and outbox ("" for none).
    GameSession(const GameOptions& game, const std::string& hostDir, bool headless);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    host::DesktopHost& host() { return host_; }
    // Makes the session the application's overlay.
    void attach(engine::Application& application);
    // The program's exit code after a run that ended with runExitCode.
    int exitCode(int runExitCode);

private:
    static host::HostSettings settingsFor(const GameOptions& game);

    const GameOptions game_;
    const bool headless_;
    host::DesktopHost host_;
    std::optional<Autoplay> autoplay_;
};
