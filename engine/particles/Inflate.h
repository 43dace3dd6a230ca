#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// DEFLATE decompression (RFC 1951) inside a gzip wrapper (RFC 1952), for the
// compressed images that particle files embed. Bounded: output beyond
// kMaxOutput bytes, truncated or corrupt input all fail cleanly.
class Inflate {
public:
    static constexpr size_t kMaxOutput = 64u * 1024u * 1024u;

    static bool gunzip(const std::vector<uint8_t>& input, std::vector<uint8_t>& output);
    static bool inflateRaw(const uint8_t* data, size_t size, std::vector<uint8_t>& output);
};

} // namespace engine
