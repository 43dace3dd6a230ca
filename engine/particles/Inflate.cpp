#include "engine/particles/Inflate.h"

#include <array>

namespace engine {

namespace {

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // -1 when the input has run out.
    int bits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= size_ * 8) return -1;
            const int bit = (data_[position_ / 8] >> (position_ % 8)) & 1;
            value |= bit << i;
            ++position_;
        }
        return value;
    }
    void alignToByte() { position_ = (position_ + 7) / 8 * 8; }
    size_t bytePosition() const { return position_ / 8; }
    void skipBytes(size_t count) { position_ += count * 8; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Canonical Huffman code: counts per length and symbols ordered by code.
struct Huffman {
    std::array<int, 16> counts{};
    std::vector<int> symbols;

    bool build(const int* lengths, int count) {
        counts.fill(0);
        for (int i = 0; i < count; ++i) ++counts[lengths[i]];
        counts[0] = 0;
        int left = 1;
        for (int length = 1; length < 16; ++length) {
            left = left * 2 - counts[length];
            if (left < 0) return false; // over-subscribed
        }
        std::array<int, 16> offsets{};
        for (int length = 1; length < 15; ++length) offsets[length + 1] = offsets[length] + counts[length];
        symbols.assign(count, 0);
        for (int i = 0; i < count; ++i) {
            if (lengths[i] != 0) symbols[offsets[lengths[i]]++] = i;
        }
        return true;
    }

    int decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int length = 1; length < 16; ++length) {
            const int bit = in.bits(1);
            if (bit < 0) return -1;
            code |= bit;
            const int count = counts[length];
            if (code - count < first) return symbols[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
};

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateBlock(BitReader& in, const Huffman& lengths, const Huffman& distances,
                  std::vector<uint8_t>& out) {
    for (;;) {
        int symbol = lengths.decode(in);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (out.size() >= Inflate::kMaxOutput) return false;
            out.push_back(static_cast<uint8_t>(symbol));
            continue;
        }
        if (symbol == 256) return true;
        symbol -= 257;
        if (symbol >= 29) return false;
        const int lengthExtra = in.bits(kLengthExtra[symbol]);
        const int distanceSymbol = distances.decode(in);
        if (lengthExtra < 0 || distanceSymbol < 0 || distanceSymbol >= 30) return false;
        const int distanceExtra = in.bits(kDistanceExtra[distanceSymbol]);
        if (distanceExtra < 0) return false;
        const size_t length = static_cast<size_t>(kLengthBase[symbol] + lengthExtra);
        const size_t distance = static_cast<size_t>(kDistanceBase[distanceSymbol] + distanceExtra);
        if (distance > out.size() || out.size() + length > Inflate::kMaxOutput) return false;
        for (size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
}

bool fixedTables(Huffman& lengths, Huffman& distances) {
    std::array<int, 288> l{};
    for (int i = 0; i < 144; ++i) l[i] = 8;
    for (int i = 144; i < 256; ++i) l[i] = 9;
    for (int i = 256; i < 280; ++i) l[i] = 7;
    for (int i = 280; i < 288; ++i) l[i] = 8;
    std::array<int, 30> d{};
    d.fill(5);
    return lengths.build(l.data(), 288) && distances.build(d.data(), 30);
}

bool dynamicTables(BitReader& in, Huffman& lengths, Huffman& distances) {
    const int literalCount = in.bits(5) + 257;
    const int distanceCount = in.bits(5) + 1;
    const int codeCount = in.bits(4) + 4;
    if (literalCount > 286 || distanceCount > 30 || codeCount < 4) return false;
    static constexpr std::array<int, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<int, 19> codeLengths{};
    for (int i = 0; i < codeCount; ++i) {
        const int value = in.bits(3);
        if (value < 0) return false;
        codeLengths[kOrder[i]] = value;
    }
    Huffman codes;
    if (!codes.build(codeLengths.data(), 19)) return false;
    std::array<int, 316> all{};
    int index = 0;
    while (index < literalCount + distanceCount) {
        const int symbol = codes.decode(in);
        if (symbol < 0) return false;
        if (symbol < 16) {
            all[index++] = symbol;
            continue;
        }
        int repeat = 0, value = 0;
        if (symbol == 16) {
            if (index == 0) return false;
            value = all[index - 1];
            repeat = 3 + in.bits(2);
        } else if (symbol == 17) {
            repeat = 3 + in.bits(3);
        } else {
            repeat = 11 + in.bits(7);
        }
        if (repeat < 3 || index + repeat > literalCount + distanceCount) return false;
        while (repeat-- > 0) all[index++] = value;
    }
    if (all[256] == 0) return false; // no end-of-block code
    return lengths.build(all.data(), literalCount) &&
           distances.build(all.data() + literalCount, distanceCount);
}

} // namespace

bool Inflate::inflateRaw(const uint8_t* data, size_t size, std::vector<uint8_t>& output) {
    BitReader in(data, size);
    output.clear();
    for (;;) {
        const int last = in.bits(1);
        const int type = in.bits(2);
        if (last < 0 || type < 0) return false;
        if (type == 0) {
            in.alignToByte();
            const size_t at = in.bytePosition();
            if (at + 4 > in.size()) return false;
            const size_t length = in.data()[at] | (in.data()[at + 1] << 8);
            const size_t complement = in.data()[at + 2] | (in.data()[at + 3] << 8);
            if ((length ^ 0xFFFF) != complement || at + 4 + length > in.size()) return false;
            if (output.size() + length > kMaxOutput) return false;
            output.insert(output.end(), in.data() + at + 4, in.data() + at + 4 + length);
            in.skipBytes(4 + length);
        } else if (type == 1 || type == 2) {
            Huffman lengths, distances;
            const bool tables =
                type == 1 ? fixedTables(lengths, distances) : dynamicTables(in, lengths, distances);
            if (!tables || !inflateBlock(in, lengths, distances, output)) return false;
        } else {
            return false;
        }
        if (last) return true;
    }
}

bool Inflate::gunzip(const std::vector<uint8_t>& input, std::vector<uint8_t>& output) {
    if (input.size() < 18 || input[0] != 0x1F || input[1] != 0x8B || input[2] != 8) return false;
    const uint8_t flags = input[3];
    size_t at = 10;
    if (flags & 0x04) { // extra field
        if (at + 2 > input.size()) return false;
        at += 2 + (input[at] | (input[at + 1] << 8));
    }
    for (const uint8_t textFlag : {uint8_t{0x08}, uint8_t{0x10}}) { // file name, comment
        if (!(flags & textFlag)) continue;
        while (at < input.size() && input[at] != 0) ++at;
        ++at;
    }
    if (flags & 0x02) at += 2; // header checksum
    if (at + 8 > input.size()) return false;
    if (!inflateRaw(input.data() + at, input.size() - at - 8, output)) return false;
    const size_t tail = input.size() - 4;
    const uint32_t size =
        input[tail] | (input[tail + 1] << 8) | (input[tail + 2] << 16) | (uint32_t(input[tail + 3]) << 24);
    return size == static_cast<uint32_t>(output.size());
}

} // namespace engine
