/*
 * Measures an MP3 file by its frame headers, without decoding sound. Each header gives the length
 * of its frame and so the position of the next, which means one wrong byte count shows up as lost
 * sync or a cut frame. The first fault ends the walk with an object holding only the error.
 */
#include "Mp3File.h"

namespace {

Mp3File failure(const std::string& why) {
    Mp3File f;
    f.error = why;
    return f;
}

// Bit rates of Layer III in kbit/s: MPEG-1, then MPEG-2 and 2.5.
constexpr int kRatesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
// The zeros at both ends mark the free and the invalid index, which inspect refuses.
constexpr int kRatesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

} // namespace

Mp3File Mp3File::inspect(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // Each size byte carries seven bits, and the ten header bytes are not counted: 0, 0, 2, 1
        // means 257, so the frames start at byte 267.
        const std::size_t size = (std::size_t{bytes[6]} << 21) | (std::size_t{bytes[7]} << 14) |
                                 (std::size_t{bytes[8]} << 7) | std::size_t{bytes[9]};
        at = 10 + size;
    }
    std::size_t end = bytes.size();
    if (end >= 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G')
        end -= 128;
    Mp3File info;
    while (at < end) {
        if (end - at < 4) return failure("truncated frame header at byte " + std::to_string(at));
        const std::uint8_t* h = bytes.data() + at;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
            return failure("lost frame sync at byte " + std::to_string(at));
        const int version = (h[1] >> 3) & 3; // 0 = 2.5, 2 = 2, 3 = 1
        const int layer = (h[1] >> 1) & 3;   // 1 = Layer III
        const int rateIndex = h[2] >> 4;
        const int srIndex = (h[2] >> 2) & 3;
        const int padding = (h[2] >> 1) & 1;
        if (version == 1 || layer != 1 || srIndex == 3) return failure("not an MPEG Layer III frame");
        const int kbps = version == 3 ? kRatesV1[rateIndex] : kRatesV2[rateIndex];
        if (kbps == 0) return failure("free or invalid bit rate");
        int rate = kSampleRates[srIndex];
        if (version == 2) rate /= 2;
        if (version == 0) rate /= 4;
        const int perFrame = version == 3 ? 1152 : 576;
        if (info.sampleRate != 0 && (info.sampleRate != rate || info.samplesPerFrame != perFrame)) {
            return failure("frames disagree about the sample rate");
        }
        info.sampleRate = rate;
        info.samplesPerFrame = perFrame;
        // The division rounds down before padding is added: 144 * 128 * 1000 / 44100 gives 417
        // bytes, or 418 with padding. The header is included.
        const std::size_t length =
            std::size_t(perFrame / 8) * std::size_t(kbps) * 1000 / std::size_t(rate) + std::size_t(padding);
        if (length > end - at) return failure("last frame is cut short");
        at += length;
        ++info.frames;
    }
    if (info.frames == 0) return failure("no frames");
    return info;
}
