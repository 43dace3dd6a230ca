#include "game/app/AppInfo.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

// rapidjson 1.1's parse stack offsets its null pointer before the first
// allocation; clang's sanitizer stops on that harmless step, so rapidjson's
// own functions are left out of that one check.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wignored-attributes"
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang diagnostic pop
#endif

#include "engine/app/ResourcePacks.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Threads.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "game/app/StageFileValidators.h"
#include "game/data/StageManager.h"
#include "game/native/NativeCallbacks.h"
#include "game/native/NativeManager.h"

#ifndef QUILLMERE_CONFIG_BASE_DEFAULT
#error "QUILLMERE_CONFIG_BASE_DEFAULT is a build setting (game/CMakeLists.txt)"
#endif

namespace {

constexpr const char* kLogTag = "AppInfo";
// The document's members that hold the settings.
constexpr const char* kStatusMember = "status_a";
constexpr const char* kTrapMember = "trap_a";
constexpr const char* kConfigBaseVariable = "QUILLMERE_CONFIG_BASE";
constexpr float kDefaultTrapTiming = 0.3f;

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Integers only when they fit 32 bits; anything else reads as 0.
int readInt(const rapidjson::Value& object, const char* key) {
    const auto* value = member(object, key);
    return value && value->IsInt() ? value->GetInt() : 0;
}

bool readSwitch(const rapidjson::Value& object, const char* key) { return readInt(object, key) == 1; }

std::string readString(const rapidjson::Value& object, const char* key) {
    const auto* value = member(object, key);
    if (!value || !value->IsString()) return "";
    return std::string(value->GetString(), value->GetStringLength());
}

float readNumber(const rapidjson::Value& object, const char* key) {
    const auto* value = member(object, key);
    return value && value->IsNumber() ? static_cast<float>(value->GetDouble()) : 0.0f;
}

// Any whole number from 0 to the 32-bit maximum; anything else counts as 0.
uint32_t readWeight(const rapidjson::Value& object, const char* key) {
    const auto* value = member(object, key);
    if (!value) return 0;
    if (value->IsUint()) return value->GetUint();
    engine::Log::warning(kLogTag, std::string("weight \"") + key +
                                      "\" is not a whole number from 0 to 4294967295: counted as 0");
    return 0;
}

AdNetworkList buildPickList(const rapidjson::Value& status, const char* admobKey, const char* fiveKey,
                            const char* adgKey) {
    static_assert(kAdNetworkAdMob == 0 && kAdNetworkFive == 1 && kAdNetworkADG == 2,
                  "fromWeights lists the networks in code order");
    return AdNetworkList::fromWeights(readWeight(status, admobKey), readWeight(status, fiveKey),
                                      readWeight(status, adgKey));
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Every byte but the unreserved ones as %XX, so a key can only name a file
// in the endpoint's directory (a "/" or "?" in it is not a path or a query).
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            encoded += ch;
            continue;
        }
        encoded += '%';
        encoded += kHex[c >> 4];
        encoded += kHex[c & 0x0F];
    }
    return encoded;
}

int pick(const AdNetworkList& list) {
    if (list.empty()) return -1;
    return list.at(engine::Random::getInstance().nextIndex(list.size()));
}

int drawRectangleNetwork(NativeManager::RectanglePlace place) {
    auto& info = AppInfo::getInstance();
    return place == NativeManager::kRectanglePlaceTrap ? info.getUseTrapRectangleAdId()
                                                       : info.getUseRectangleAdId();
}

bool readUseOtherRectangleId() { return AppInfo::getInstance().useOtherRectangleId; }

} // namespace

AppInfo::AppInfo() {
    NativeManager::setRectangleNetworkDraw(&drawRectangleNetwork);
    NativeCallbacks::setUseOtherRectangleIdSource(&readUseOtherRectangleId);
}

struct AppInfo::Answer {
    // A body (200): read once; the stage manager makes a valid one the stage
    // file and takes its records from this reading, the settings come from
    // the two members kept aside.
    std::optional<StageManager::PreparedReplacement> replacement;
    // 304: the stored stage file, read when it is the one the validators came with.
    std::optional<StageManager::PreparedStoredReading> stored;
};

void AppInfo::initialize(const std::string& applicationKey, std::function<void()> completion) {
    appKey = applicationKey;
    if (!localDocument_.empty()) {
        loadLocalDocument();
        // As after a download: later, on the main thread.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [completion = std::move(completion)] {
                if (completion) completion();
            });
        return;
    }
    engine::HttpRequest request;
    request.url = getConfigUrl(applicationKey);
    // Compressed, and only when it changed since the stored stage file came.
    request.acceptCompressed = true;
    request.headers = StageFileValidators::load().requestHeaders();
    // Read and stored off the main thread (a large document takes a while),
    // taken on it.
    auto answer = std::make_shared<Answer>();
    request.prepare = [answer](const engine::HttpResponse& response) { *answer = prepareAnswer(response); };
    request.callback = [this, answer,
                        completion = std::move(completion)](const engine::HttpResponse& response) {
        takeAnswer(response, std::move(*answer));
        if (StageManager::getInstance().hasStageFile()) {
            if (completion) completion();
            return;
        }
        // On a page the bundled document is a pack of its own, brought only
        // when it is needed (a first visit whose download failed); on a
        // desktop it is there and this answers at once.
        engine::ResourcePacks::request({kBundledDocumentPack}, [completion](bool) {
            fallBackToBundledStages();
            if (completion) completion();
        });
    };
    engine::HttpClient::getInstance().send(std::move(request));
}

AppInfo::Answer AppInfo::prepareAnswer(const engine::HttpResponse& response) {
    Answer answer;
    if (!response.succeeded) return answer;
    if (response.isNotModified()) {
        const StageFileValidators validators = StageFileValidators::load();
        answer.stored = StageManager::prepareStoredReading(
            {kStatusMember, kTrapMember},
            [&validators](std::string_view text) { return validators.belongsTo(text); });
        return answer;
    }
    const std::string_view body(response.body.data(), response.body.size());
    // Summed up while the body is read and written.
    std::future<StageFileValidators> validators =
        engine::startConcurrently([&response, body] { return StageFileValidators::of(response, body); });
    // The old file's validators are gone for good before the new file takes
    // its place, and the new ones come after it: a kill in between leaves
    // none, never the old file's beside the new one.
    answer.replacement = StageManager::prepareReplacement(body, {kStatusMember, kTrapMember},
                                                          [] { return StageFileValidators::remove(); });
    // They go with the file just written, and with no other.
    if (answer.replacement->replacement.written) validators.get().store();
    return answer;
}

void AppInfo::takeAnswer(const engine::HttpResponse& response, Answer answer) {
    if (!response.succeeded) {
        engine::Log::warning(kLogTag, "configuration request failed: " + response.errorText);
        return;
    }
    if (response.isNotModified()) {
        useStoredDocument(std::move(answer));
        return;
    }
    const StageManager::Replacement stored =
        StageManager::getInstance().takeReplacement(std::move(*answer.replacement));
    if (!stored.parsed) {
        engine::Log::error(kLogTag, "parse error!!");
        return;
    }
    if (!stored.rootIsObject) {
        engine::Log::error(kLogTag, "the configuration is JSON but not an object; the stored stage file "
                                    "stays and the settings keep their defaults");
        return;
    }
    if (!stored.hasStageList) {
        engine::Log::error(kLogTag, "the configuration holds none of the six stage lists (data_date_1 to "
                                    "data_date_3, data_friend_1 to data_friend_3): not a stage file but a "
                                    "failed download; the stored stage file and its validators stay and "
                                    "the settings keep their defaults");
        return;
    }
    if (!stored.written) {
        engine::Log::error(kLogTag, "could not write the stage file; the stored one stays as it was");
    }
    applySettings(*stored.kept[0], *stored.kept[1]);
}

// The server has nothing newer than the stored stage file: it is read as
// a download would be, once it is known to be the file the validators came
// with.
void AppInfo::useStoredDocument(Answer answer) {
    const StageManager::StoredReading stored =
        StageManager::getInstance().takeStoredReading(std::move(*answer.stored));
    if (!stored.found) {
        engine::Log::error(kLogTag, "the server answered \"not modified\" but no stage file is stored: "
                                    "a failed download");
        return;
    }
    if (!stored.accepted) {
        engine::Log::error(kLogTag, "the server answered \"not modified\" to validators of another stage "
                                    "file: a failed download; the next start asks in full");
        StageFileValidators::remove();
        return;
    }
    if (!stored.parsed || !stored.rootIsObject) {
        engine::Log::error(kLogTag, "the stored stage file is not a JSON object: a failed download");
        return;
    }
    applySettings(*stored.kept[0], *stored.kept[1]);
}

void AppInfo::loadLocalDocument() {
    std::string text;
    if (localText_) {
        text = std::move(*localText_);
        localText_.reset();
    } else {
        engine::FileUtils::RegularFileReading reading =
            engine::FileUtils::readRegularFile(localDocument_, engine::HttpSettings::kDefaultMaxBodyBytes);
        if (!reading.ok) {
            engine::Log::error(kLogTag, reading.error + ": no stages until it is mended");
            return;
        }
        text = std::move(reading.text);
    }
    const StageManager::Replacement played =
        StageManager::getInstance().playDocument(text, {kStatusMember, kTrapMember});
    if (!played.parsed) {
        engine::Log::error(kLogTag, localDocument_ + " is not valid JSON: no stages until it is mended");
        return;
    }
    applySettings(*played.kept[0], *played.kept[1]);
}

void AppInfo::applySettings(const rapidjson::Value& statusMember, const rapidjson::Value& trapMember) {
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    const rapidjson::Value& status = statusMember.IsObject() ? statusMember : kEmpty;
    shareLink = readString(status, "share_link");
    trapCount = readInt(status, "trap_count");
    reviewCount = readInt(status, "review_count");
    interstitialCount = readInt(status, "interstitial_count");
    cpeStageId = readInt(status, "cpe_stage_id");
    trapOn = readSwitch(status, "trap_on");
    useOtherRectangleId = readSwitch(status, "use_other_rectangle_id");
    useRakuten = readSwitch(status, "use_rakuten");

    if (trapMember.IsArray()) {
        for (const auto& entry : trapMember.GetArray()) {
            if (!entry.IsObject()) continue;
            trapTimings.emplace_back(readNumber(entry, "avarage"), readNumber(entry, "appear"));
        }
    }

    // The host asks for useOtherRectangleId while it sets up, so it is set first.
    NativeManager::setupRectangle(NativeManager::kRectangleSetupArgument);

    rectangleAdIds = buildPickList(status, "admob_ratio", "five_ratio", "adg_ratio");
    trapRectangleAdIds = buildPickList(status, "trap_admob_ratio", "trap_five_ratio", "trap_adg_ratio");
}

// A first start without network still has volumes to play; the stage file
// is left to the downloads alone.
void AppInfo::fallBackToBundledStages() {
    auto& stages = StageManager::getInstance();
    if (stages.hasStageFile() || !stages.useBundledStages(kBundledDocument)) return;
    engine::Log::info(kLogTag, std::string("no stage file is stored and none came with the download: "
                                           "the stages of this run come from the bundled document ") +
                                   kBundledDocument);
}

int AppInfo::getUseRectangleAdId() { return pick(rectangleAdIds); }

int AppInfo::getUseTrapRectangleAdId() { return pick(trapRectangleAdIds); }

float AppInfo::getTrapTiming(float average) const {
    for (const auto& [bound, delay] : trapTimings) {
        if (bound <= average) return delay;
    }
    return kDefaultTrapTiming;
}

void AppInfo::setConfigBase(const std::string& base) { configBase_ = base; }

std::string AppInfo::getConfigBase() const {
    if (!configBase_.empty()) return configBase_;
    const char* fromEnvironment = std::getenv(kConfigBaseVariable);
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return QUILLMERE_CONFIG_BASE_DEFAULT;
}

std::string AppInfo::getConfigUrl(const std::string& key) const {
    std::string base = getConfigBase();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/kw-json-bucket/date/" + percentEncode(key) + ".json";
}

void AppInfo::reset() {
    shareLink.clear();
    trapCount = 0;
    reviewCount = 0;
    interstitialCount = 0;
    appKey.clear();
    cpeStageId = 0;
    trapOn = false;
    useRakuten = false;
    useOtherRectangleId = false;
    rectangleAdIds.clear();
    trapRectangleAdIds.clear();
    trapTimings.clear();
    configBase_.clear();
    localDocument_.clear();
    localText_.reset();
}
