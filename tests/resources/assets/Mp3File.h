#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Walks an MP3 file frame by frame (after an optional ID3v2 tag, up to an
// optional ID3v1 tag) and reports what the MPEG audio frame headers say.
struct Mp3File {
    std::string error; // empty when every byte belongs to a well-formed frame or tag
    int frames = 0;
    int sampleRate = 0;
    int samplesPerFrame = 0;

    double seconds() const { return sampleRate > 0 ? double(frames) * samplesPerFrame / sampleRate : 0.0; }

    static Mp3File inspect(const std::vector<std::uint8_t>& bytes);
};
