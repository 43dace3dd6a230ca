#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// gzip data (RFC 1952) inflated by zlib, for the compressed images that
// particle files embed. Bounded, so that a small file cannot claim memory
// without end.
class Inflate {
public:
    static constexpr size_t kMaxOutput = 64u * 1024u * 1024u;

    // The bytes of the one gzip member that makes up the whole input. False,
    // with why set to a short reason and output empty, when the data is not
    // gzip, is damaged (checksums included), ends early, has bytes after the
    // member or inflates to more than maxOutput bytes.
    static bool gunzip(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, std::string& why,
                       size_t maxOutput = kMaxOutput);
};

} // namespace engine
