#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the header and chunk structure of a PNG file say, checked chunk by chunk
// (lengths, CRCs, IHDR first, at least one IDAT, IEND last).
struct PngFile {
    std::string error; // empty when the file is a whole, well-formed PNG
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0; // 6 = RGBA, 4 = grey + alpha, 2 = RGB, ...

    bool hasAlpha() const { return colourType == 4 || colourType == 6; }

    static PngFile inspect(const std::vector<std::uint8_t>& bytes);
};
