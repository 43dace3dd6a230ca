#pragma once

#include <map>
#include <string>
#include <vector>

// What a run of the program leaves behind and what it printed, read as the
// game reads it: the stored progress of a data directory, the stage records
// of a configuration document, the host's event log and the autoplay's lines.
namespace game_files {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// A fresh directory under the system's temporary directory; removed by the caller.
std::string makeTempDir(const std::string& label);
std::string sampleDocument();
// document with the integer settings of "status_a" set to the values given.
std::string withSettings(const std::string& document, const std::map<std::string, int>& settings);
// The value of a key in the bundled "Localizable.strings".
std::string localizedString(const std::string& key);

struct Stage {
    int id = -1;
    int gender = 1;
    bool firstOpen = false;
    int questions[3] = {0, 0, 0}; // by situation
};
// The stages of a volume in the document, in file order.
std::vector<Stage> stagesOf(const std::string& document, int volume);

// The progress stored in a data directory ("settings.sqlite"), opened while
// the object lives. Main thread of the test only; one at a time.
class StoredProgress {
public:
    explicit StoredProgress(const std::string& dataDir);
    ~StoredProgress();
    StoredProgress(const StoredProgress&) = delete;
    StoredProgress& operator=(const StoredProgress&) = delete;

    int score(int volume, int stage, int situation) const;
    bool isOpen(int volume, int stage) const;
    // Whether opening the store set a broken file aside.
    bool storeWasCorrupt() const { return corrupt_; }

private:
    std::string previousWritablePath_;
    bool corrupt_ = false;
};

struct Played {
    int volume = 0, stage = 0, situation = 0, score = 0;
};
std::vector<Played> playedIn(const std::string& out);
// The last line of out that starts with prefix, "" when none.
std::string lastLineStartingWith(const std::string& out, const std::string& prefix);

// The host's events: one JSON object per line.
struct HostEvent {
    std::string name;
    std::string place, text, y; // "place", "name"/"actionCode"/"url", "y" when present
};
std::vector<HostEvent> hostEvents(const std::string& dataDir);

} // namespace game_files
