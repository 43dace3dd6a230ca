#pragma once

#include "host/DesktopHost.h"
#include "host/HostSettings.h"

#include <memory>
#include <string>

// The desktop host wired to the game, as the desktop program, the page's
// program and the test harness all have it: its answers go to the game's
// native callbacks, its log to writableDir's host-log.jsonl (to the console
// only when writableDir is empty), its views take the game's design size
// until a drawn frame tells its own, and its methods are registered with the
// engine's Java bridge under the game's host classes.
std::unique_ptr<host::DesktopHost> wireHost(const host::HostSettings& settings,
                                            const std::string& writableDir);

// The FIVE plug-in's slots, drawn by the host as its own panels.
void wireFive(host::DesktopHost& host);

// Undoes both, before the host goes: the bridge forgets the host's methods
// and the plug-in its host.
void unwireHost();
