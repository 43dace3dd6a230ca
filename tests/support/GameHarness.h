#pragma once

#include "HeadlessHarness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/DesktopHost.h"

#include <memory>
#include <string>

class LocalHttpsServer;

// Everything a screen test needs: the headless harness (manual clock, touches,
// a fresh writable directory and store), the game's resources with the search
// paths the game sets at launch, the game's managers back to a new process's
// state, and the desktop host registered with the Java bridge as the
// recording host (its log() shows what the game asked of it).
class GameHarness : public HeadlessHarness {
public:
    // settings: the desktop host's settings text ("off=...;unclaimed=3").
    explicit GameHarness(const std::string& hostSettings = "movie_warmup=0;interstitial_warmup=0");
    ~GameHarness();

    host::DesktopHost& host() { return *host_; }

    // Writes text as the stage file "data.json" of the writable directory.
    void writeStageFile(const std::string& text) const;
    // The bundled sample configuration document, and the file:// base that serves it.
    static std::string sampleDocument();
    static std::string sampleConfigBase();

    // Points the game's configuration download at the server, which holds
    // the request open and never answers: the splash stays up for as many
    // frames as a test needs, whatever the machine's timing.
    static void holdConfigurationDownload(LocalHttpsServer& server);

    // Advances the engine and the host's clock together.
    void play(double seconds);

    // The running scene's screen (its first child) when it is a Screen, else
    // nullptr.
    template <class Screen>
    static Screen* runningScreen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Screen*>(scene->getChildren().front());
    }

private:
    std::unique_ptr<host::DesktopHost> host_;
};
