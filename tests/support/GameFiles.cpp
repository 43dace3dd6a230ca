/*
 * Gives tests the game's files and results in plain form: it prepares documents and data
 * directories, opens the stored progress of a directory and picks facts out of printed output and
 * the host log. Documents are parsed anew on each call, so these helpers pass text around and
 * share no parsed state. StoredProgress is the exception, as it redirects the shared file
 * utilities and key-value store for as long as it lives. The output readers skip lines that don't
 * fit instead of failing.
 */
#include "GameFiles.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/StageManager.h"
#include "game/util/Localize.h"
#include "support/FileText.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace game_files {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) { return readFileText(path); }

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

std::string makeTempDir(const std::string& label) {
    std::string pattern = (fs::temp_directory_path() / ("quillmere-" + label + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer, and
    // pattern holds the real path afterwards. The slash added on return lets callers append a file
    // name directly.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern + "/";
}

std::string sampleDocument() {
    return readFile(QUILLMERE_SOURCE_DIR "/resources/server/kw-json-bucket/date/quillmere_sample.json");
}

std::string withSettings(const std::string& document, const std::map<std::string, int>& settings) {
    rapidjson::Document parsed;
    parsed.Parse(document.c_str(), document.size());
    // A document that can't be parsed, or has no status_a, comes back unchanged.
    if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("status_a")) return document;
    rapidjson::Value& status = parsed["status_a"];
    for (const auto& [key, value] : settings) {
        // Passing the allocator copies the key into the document; AddMember then takes over that
        // value.
        rapidjson::Value name(key.c_str(), parsed.GetAllocator());
        // AddMember doesn't look for an existing name, so without the removal a setting would
        // appear twice. A setting that wasn't there is simply added.
        status.RemoveMember(key.c_str());
        status.AddMember(name, rapidjson::Value(value), parsed.GetAllocator());
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // The text is written anew without the source's spacing, so compare it by content, not byte
    // for byte.
    parsed.Accept(writer);
    return std::string(text.GetString(), text.GetSize());
}

std::string localizedString(const std::string& key) {
    const auto table = Localize::parse(readFile(QUILLMERE_SOURCE_DIR "/resources/Localizable.strings"));
    const auto found = table.find(key);
    return found == table.end() ? "" : found->second;
}

std::vector<Stage> stagesOf(const std::string& document, int volume) {
    rapidjson::Document parsed;
    parsed.Parse(document.c_str(), document.size());
    std::vector<Stage> stages;
    const std::string name = StageManager::getDataName(static_cast<StageManager::kGameType>(volume));
    // An unreadable document and an absent volume both give an empty list.
    if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember(name.c_str())) return stages;
    for (const auto& entry : parsed[name.c_str()].GetArray()) {
        Stage stage;
        stage.id = entry["stageId"].GetInt();
        // Missing members get defaults: gender 1, not open at first, and type 0 for a section.
        // stageId has none and must be present.
        stage.gender = entry.HasMember("gender") ? entry["gender"].GetInt() : 1;
        stage.firstOpen =
            entry.HasMember("first_open") && entry["first_open"].IsInt() && entry["first_open"].GetInt() == 1;
        if (entry.HasMember("section")) {
            for (const auto& section : entry["section"].GetArray()) {
                const int type = section.HasMember("type") ? section["type"].GetInt() : 0;
                // The range test guards the index; sections of other types aren't counted.
                if (type >= 0 && type <= 2) ++stage.questions[type];
            }
        }
        stages.push_back(stage);
    }
    return stages;
}

// The former path is saved before the body replaces it, so the destructor can put it back. dataDir
// must end in a slash, because the settings file name is appended as it is.
StoredProgress::StoredProgress(const std::string& dataDir)
    : previousWritablePath_(engine::FileUtils::getInstance().getWritablePathSetting()) {
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(dataDir);
    engine::KeyValueStore::getInstance().open(dataDir + "settings.sqlite");
    // The directory is scanned after the store is opened, so a ".corrupt-" file that appears
    // during opening is noticed too.
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) corrupt_ = true;
    }
}

StoredProgress::~StoredProgress() {
    // Closes the store before the writable path goes back to its former value.
    engine::KeyValueStore::getInstance().close();
    engine::FileUtils::getInstance().setWritablePath(previousWritablePath_);
}

int StoredProgress::score(int volume, int stage, int situation) const {
    return StageManager::getInstance().getStageScore(static_cast<StageManager::kGameType>(volume), stage,
                                                     static_cast<StageManager::kSituationType>(situation));
}

bool StoredProgress::isOpen(int volume, int stage) const {
    return StageManager::getInstance().isOpenStage(static_cast<StageManager::kGameType>(volume), stage);
}

std::vector<Played> playedIn(const std::string& out) {
    std::vector<Played> played;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        Played each;
        // sscanf returns how many numbers it filled in, so a line cut off before the score is
        // dropped. "situation volume 1 stage 3 situation 2 score 80" gives 1, 3, 2, 80.
        if (std::sscanf(line.c_str(), "situation volume %d stage %d situation %d score %d", &each.volume,
                        &each.stage, &each.situation, &each.score) == 4) {
            played.push_back(each);
        }
    }
    return played;
}

std::string lastLineStartingWith(const std::string& out, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line)) {
        // Searching from position 0 alone matches just the start of the line; later matches
        // replace earlier ones, and no match leaves the result empty.
        if (line.rfind(prefix, 0) == 0) last = line;
    }
    return last;
}

std::vector<HostEvent> hostEvents(const std::string& dataDir) {
    std::vector<HostEvent> events;
    std::istringstream lines(readFile(dataDir + "host-log.jsonl"));
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document parsed;
        parsed.Parse(line.c_str(), line.size());
        // Each line is a document of its own, so a damaged one costs a single event. A missing log
        // gives no lines and thus no events.
        if (parsed.HasParseError() || !parsed.IsObject()) continue;
        // A member that is absent or not a string reads as empty, so a y written as a bare number
        // is lost.
        const auto text = [&](const char* key) {
            return parsed.HasMember(key) && parsed[key].IsString() ? std::string(parsed[key].GetString())
                                                                   : std::string();
        };
        HostEvent event;
        event.name = text("event");
        event.place = text("place");
        event.y = text("y");
        event.text = text("name");
        // The first non-empty value of name, actionCode and url wins, so an empty name falls
        // through as a missing one does.
        if (event.text.empty()) event.text = text("actionCode");
        if (event.text.empty()) event.text = text("url");
        events.push_back(event);
    }
    return events;
}

} // namespace game_files
