#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A CPU-side picture: 8-bit RGBA pixels, straight (not premultiplied) alpha,
// rows from top to bottom. Decoding and encoding go through SDL2_image.
class Image {
public:
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Of all the pixels together; an empty picture counts as transparent.
    enum class Opacity { Mixed, Opaque, Transparent };

    Image() = default;
    // A transparent picture of the given size (negative sizes give an empty one).
    Image(int width, int height);

    // Decodes a PNG (or any format SDL2_image reads); empty, with one log line, on failure.
    static Image loadFromFile(const std::string& fullPath);
    // Makes the picture decoders ready, so that loadFromFile may then run
    // on several threads at once (each decoder starts on its first use,
    // which is not safe to race). Cheap after the first call.
    static void prepareDecoders();
    // Frees what decoding left behind for the calling thread (an error
    // message, for one): call it last on a thread that decoded pictures,
    // before it ends.
    static void releaseThreadState();
    static Image loadFromMemory(const std::vector<uint8_t>& data, const std::string& nameForLog);

    // Writes a PNG with alpha; false (and a log line) when the file cannot be written.
    bool savePng(const std::string& fullPath) const;

    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t>& getPixels() { return pixels_; }

    // Rows of the picture in runs: each band's rows are all transparent, all
    // opaque, or neither (Mixed), and its pixels that are not transparent lie
    // in columns [left, right); in a mixed band, columns [gapLeft, gapRight)
    // are transparent too (none when equal), as in the hole of a frame.
    struct Band {
        int top = 0, bottom = 0, left = 0, right = 0;
        int gapLeft = 0, gapRight = 0;
        Opacity opacity = Opacity::Mixed;
    };
    struct Coverage {
        Opacity opacity = Opacity::Transparent;
        std::vector<Band> bands; // top to bottom, covering every row
    };
    // One pass over the alpha channel.
    Coverage measureCoverage() const;

    // Out-of-range coordinates read as transparent and write nothing.
    Pixel getPixel(int x, int y) const;
    void setPixel(int x, int y, Pixel pixel);

private:
    size_t pixelOffset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
