/*
 * Reads a particle file, an XML property list, into a ParticleConfig. readDictionary indexes the
 * top dictionary by key, and number, integer, string and color look values up in it, giving a
 * fallback for a missing or unusable entry instead of failing. So parse fails only on malformed
 * XML, a missing dictionary or a bad particle count. The index holds handles into the XML
 * document, which must stay alive while values are read.
 */
#include "engine/particles/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/particles/Inflate.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

constexpr const char* kTag = "Particles";

using Values = std::map<std::string, pugi::xml_node>;

Values readDictionary(const pugi::xml_node& dict) {
    Values values;
    // Keys and values are siblings in a property list: <key>angle</key><real>90</real> stores the
    // real node under "angle". If a key occurs twice, the later value wins.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (value) values[key.text().get()] = value;
    }
    return values;
}

float number(const Values& values, const char* key, float fallback) {
    const auto found = values.find(key);
    if (found == values.end()) return fallback;
    const std::string kind = found->second.name();
    // Property lists write booleans as empty elements, so the element's name is the value.
    if (kind == "true") return 1;
    if (kind == "false") return 0;
    if (kind != "real" && kind != "integer" && kind != "string") return fallback;
    const char* text = found->second.text().get();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // Text with no leading number, an overflowing value and "nan" all give the fallback. Trailing
    // text is ignored: "12px" reads as 12.
    if (end == text || !std::isfinite(value)) return fallback;
    return value;
}

// A whole number read as number() reads it; values that do not fit an int
// (a blend factor of 1e10) keep the fallback instead of overflowing.
int integer(const Values& values, const char* key, int fallback) {
    const float value = number(values, key, static_cast<float>(fallback));
    // 2147483648 is the first float above the int range, hence the strict upper bound. The cast
    // below drops the fraction, so 3.9 becomes 3.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return fallback;
    return static_cast<int>(value);
}

// Elements other than <string> give an empty result, the same as a missing key.
std::string string(const Values& values, const char* key) {
    const auto found = values.find(key);
    if (found == values.end() || std::string(found->second.name()) != "string") return "";
    return found->second.text().get();
}

// Each channel is looked up by itself, so with the prefix "startColor" a missing startColorAlpha
// falls back alone while startColorRed is still used.
ParticleConfig::Color color(const Values& values, const std::string& prefix, ParticleConfig::Color fallback) {
    return {number(values, (prefix + "Red").c_str(), fallback.r),
            number(values, (prefix + "Green").c_str(), fallback.g),
            number(values, (prefix + "Blue").c_str(), fallback.b),
            number(values, (prefix + "Alpha").c_str(), fallback.a)};
}

// Collects six bits per character and emits a byte whenever eight are there. For "TW" the values
// 19 and 22 make 12 bits, 1238; shifting out the lower four gives 77, the byte 'M'. Characters
// outside the alphabet are skipped, and fewer than eight bits left at the end are dropped.
std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        if (value < 0) continue; // padding and line breaks
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Embedded images are usually gzip-compressed PNGs; plain PNG data is taken as it is.
std::vector<uint8_t> decodeImageData(const std::string& base64, const std::string& sourceName) {
    std::vector<uint8_t> data = decodeBase64(base64);
    // These two bytes open a gzip stream. Data without them is returned unchanged, with no check
    // that it is a picture.
    if (data.size() < 2 || data[0] != 0x1F || data[1] != 0x8B) return data;
    std::vector<uint8_t> png;
    std::string why;
    if (!Inflate::gunzip(data, png, why)) {
        Log::error(kTag, "embedded texture data in " + sourceName + " is not valid gzip data (" + why + ")");
        // Damaged image data does not fail the file: parse goes on with an empty textureImageData.
        return {};
    }
    return png;
}

} // namespace

bool ParticleConfig::parse(const std::string& text, const std::string& sourceName, ParticleConfig& out) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        Log::error(kTag, "malformed particle file " + sourceName + ": " + parsed.description());
        return false;
    }
    // pugixml returns a null node for a missing child, so a file without plist also ends in the
    // test below.
    const pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        Log::error(kTag, "particle file " + sourceName + " has no plist dictionary");
        return false;
    }
    const Values v = readDictionary(dict);
    // Filled as a local and moved to out at the end, so a file that is refused leaves out as it
    // was.
    ParticleConfig c;
    // Values other than exactly 1, a missing key included, mean Gravity.
    c.mode = number(v, "emitterType", 0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    const int positionType = integer(v, "positionType", 0);
    c.positionType = positionType == 1   ? ParticlePositionType::Relative
                     : positionType == 2 ? ParticlePositionType::Grouped
                                         : ParticlePositionType::Free;
    c.totalParticles = integer(v, "maxParticles", 0);
    c.duration = number(v, "duration", -1);
    c.life = number(v, "particleLifespan", 0);
    c.lifeVariance = number(v, "particleLifespanVariance", 0);
    c.angle = number(v, "angle", 0);
    c.angleVariance = number(v, "angleVariance", 0);
    c.startSize = number(v, "startParticleSize", 0);
    c.startSizeVariance = number(v, "startParticleSizeVariance", 0);
    c.endSize = number(v, "finishParticleSize", -1);
    c.endSizeVariance = number(v, "finishParticleSizeVariance", 0);
    c.startSpin = number(v, "rotationStart", 0);
    c.startSpinVariance = number(v, "rotationStartVariance", 0);
    c.endSpin = number(v, "rotationEnd", 0);
    c.endSpinVariance = number(v, "rotationEndVariance", 0);
    c.startColor = color(v, "startColor", {1, 1, 1, 1});
    c.startColorVariance = color(v, "startColorVariance", {0, 0, 0, 0});
    c.endColor = color(v, "finishColor", {1, 1, 1, 0});
    c.endColorVariance = color(v, "finishColorVariance", {0, 0, 0, 0});
    c.sourcePositionX = number(v, "sourcePositionx", 0);
    c.sourcePositionY = number(v, "sourcePositiony", 0);
    c.positionVarianceX = number(v, "sourcePositionVariancex", 0);
    c.positionVarianceY = number(v, "sourcePositionVariancey", 0);
    c.gravityX = number(v, "gravityx", 0);
    c.gravityY = number(v, "gravityy", 0);
    c.speed = number(v, "speed", 0);
    c.speedVariance = number(v, "speedVariance", 0);
    c.radialAcceleration = number(v, "radialAcceleration", 0);
    c.radialAccelerationVariance = number(v, "radialAccelVariance", 0);
    c.tangentialAcceleration = number(v, "tangentialAcceleration", 0);
    c.tangentialAccelerationVariance = number(v, "tangentialAccelVariance", 0);
    // The file's maximum radius is the start and its minimum radius the end of the particle's
    // path.
    c.startRadius = number(v, "maxRadius", 0);
    c.startRadiusVariance = number(v, "maxRadiusVariance", 0);
    c.endRadius = number(v, "minRadius", 0);
    c.endRadiusVariance = number(v, "minRadiusVariance", 0);
    c.rotatePerSecond = number(v, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = number(v, "rotatePerSecondVariance", 0);
    c.blendSource = integer(v, "blendFuncSource", 770);
    c.blendDestination = integer(v, "blendFuncDestination", 771);
    c.textureFileName = string(v, "textureFileName");
    const std::string imageData = string(v, "textureImageData");
    if (!imageData.empty()) c.textureImageData = decodeImageData(imageData, sourceName);

    // A missing maxParticles reads as 0 and is refused here.
    if (c.totalParticles <= 0 || c.totalParticles > 100000) {
        Log::error(kTag, "particle file " + sourceName + " needs maxParticles between 1 and 100000");
        return false;
    }
    // Must come before the rate is derived, which divides by life when it is above 0.
    if (c.life < 0) c.life = 0;
    // The fallback of -1 marks a missing rate, so a given 0 is kept, while a negative one is
    // derived like a missing one. With 500 particles and a life of 2 the rate is 250; with a life
    // of 0 it is 500, which avoids dividing by zero.
    const float rate = number(v, "emissionRate", -1);
    c.emissionRate = rate >= 0 ? rate
                               : (c.life > 0 ? static_cast<float>(c.totalParticles) / c.life
                                             : static_cast<float>(c.totalParticles));
    out = std::move(c);
    return true;
}

} // namespace engine
