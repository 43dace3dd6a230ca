/*
 * Checks a PNG file's structure and reads its size and colour format, without unpacking the
 * pixels. inspect walks the chunks from the signature to IEND, testing each one's bounds before
 * its CRC and its CRC before its content. Image data must occur, and IEND must end the file.
 */
#include "PngFile.h"

#include <array>

namespace {

std::uint32_t readBig32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// The table is built on the first call and kept for later ones.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

PngFile failure(const std::string& why) {
    PngFile f;
    f.error = why;
    return f;
}

} // namespace

PngFile PngFile::inspect(const std::vector<std::uint8_t>& bytes) {
    static const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < signature.size() || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        return failure("no PNG signature");
    }
    PngFile info;
    bool sawIdat = false;
    std::size_t at = signature.size();
    for (int index = 0;; ++index) {
        // Twelve bytes are the smallest chunk: length, type and CRC with no data. at never exceeds
        // the size, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) return failure("truncated chunk header at byte " + std::to_string(at));
        const std::uint32_t length = readBig32(bytes, at);
        // Subtracting from the remaining bytes, rather than adding to length, avoids overflow when
        // the stated length is huge.
        if (length > bytes.size() - at - 12)
            return failure("chunk runs past the end at byte " + std::to_string(at));
        const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                               bytes.begin() + static_cast<long>(at) + 8);
        const std::uint32_t stored = readBig32(bytes, at + 8 + length);
        // The CRC covers the four type bytes and the data, but not the length field.
        if (crc32(bytes.data() + at + 4, length + 4) != stored) return failure("bad CRC in chunk " + type);
        if (index == 0) {
            if (type != "IHDR" || length != 13) return failure("first chunk is not IHDR");
            info.width = readBig32(bytes, at + 8);
            info.height = readBig32(bytes, at + 12);
            info.bitDepth = bytes[at + 16];
            info.colourType = bytes[at + 17];
        }
        sawIdat = sawIdat || type == "IDAT";
        at += 12 + length;
        if (type == "IEND") break;
    }
    if (!sawIdat) return failure("no image data");
    if (at != bytes.size()) return failure("bytes after IEND");
    return info;
}
