/*
 * Inflates a gzip buffer in chunks, growing the output as it goes and stopping once it passes the
 * limit. GzipStream releases zlib's state on each return path, and fail clears whatever was
 * written so far.
 */
#include "engine/particles/Inflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr size_t kChunk = 64u * 1024u;

// Owns zlib's state for one gzip stream.
class GzipStream {
public:
    // Adding 16 makes zlib accept the gzip wrapper only and check its trailer. The zeroed stream_
    // selects zlib's default allocators.
    GzipStream() { ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK; }
    ~GzipStream() {
        if (ready_) inflateEnd(&stream_);
    }
    // A copy would call inflateEnd on the same state twice.
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    bool ready() const { return ready_; }
    z_stream& get() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

bool fail(std::vector<uint8_t>& output, std::string& why, std::string reason) {
    output.clear();
    why = std::move(reason);
    return false;
}

} // namespace

bool Inflate::gunzip(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, std::string& why,
                     size_t maxOutput) {
    output.clear();
    if (input.size() < 2 || input[0] != 0x1F || input[1] != 0x8B) return fail(output, why, "no gzip header");
    if (input.size() > std::numeric_limits<uInt>::max()) return fail(output, why, "too large");
    GzipStream stream;
    if (!stream.ready()) return fail(output, why, "zlib cannot start");
    z_stream& z = stream.get();
    z.next_in = input.data();
    z.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // One byte of room beyond the limit tells "exactly at it" from "beyond it".
        const size_t before = output.size();
        if (before > maxOutput) return fail(output, why, "inflates to more than the limit");
        // With a limit of 100 the first room is 101 bytes: output that ends at 100 passes, while a
        // 101st byte trips one of the two limit checks.
        const size_t room = std::min(kChunk, maxOutput + 1 - before);
        output.resize(before + room);
        // Set anew in each round, since resize may have moved the buffer.
        z.next_out = output.data() + before;
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        output.resize(before + room - z.avail_out);
    }
    // There was room for output, so no progress means the input ran out.
    if (status == Z_BUF_ERROR) return fail(output, why, "the data ends early");
    if (status == Z_MEM_ERROR) return fail(output, why, "out of memory");
    if (status != Z_STREAM_END) return fail(output, why, z.msg ? z.msg : "damaged data");
    if (output.size() > maxOutput) return fail(output, why, "inflates to more than the limit");
    // A second gzip member counts as extra bytes too.
    if (z.avail_in != 0) return fail(output, why, "bytes follow the compressed data");
    return true;
}

} // namespace engine
