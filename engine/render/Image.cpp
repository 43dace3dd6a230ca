/*
 * Decodes pictures from files or memory into tightly packed RGBA rows, and writes such rows out as
 * PNG. Both loaders pass the surface they get, null included, to one helper that converts and
 * copies it. Failures are logged and give an empty image, so callers test isEmpty.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// Takes ownership of loaded and frees it whether or not the conversion works; the caller must not
// touch it afterwards.
Image imageFromSurface(SDL_Surface* loaded, const std::string& nameForLog) {
    if (!loaded) {
        Log::error(kTag, "cannot decode " + nameForLog + ": " + IMG_GetError());
        return {};
    }
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order
    // getPixel and setPixel use.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error(kTag, "cannot convert " + nameForLog + ": " + SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // SDL may pad its rows, so the source advances by pitch and the target by rowBytes, which is
    // 12 for a width of 3.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.getPixels().data() + static_cast<size_t>(y) * rowBytes,
                    source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit int holds.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Image Image::loadFromFile(const std::string& fullPath) {
    if (fullPath.empty()) {
        Log::error(kTag, "cannot load an image without a file name");
        return {};
    }
    return imageFromSurface(IMG_Load(fullPath.c_str()), fullPath);
}

void Image::prepareDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

void Image::releaseThreadState() { SDL_TLSCleanup(); }

Image Image::loadFromMemory(const std::vector<uint8_t>& data, const std::string& nameForLog) {
    if (data.empty()) {
        Log::error(kTag, "no image data in " + nameForLog);
        return {};
    }
    // The stream reads data in place without copying it; the 1 passed to IMG_Load_RW makes that
    // call close the stream, even when decoding fails.
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    return imageFromSurface(IMG_Load_RW(stream, 1), nameForLog);
}

bool Image::savePng(const std::string& fullPath) const {
    if (isEmpty()) {
        Log::error(kTag, "refusing to save an empty image to " + fullPath);
        return false;
    }
    // IMG_SavePNG only reads the pixels; the cast is for SDL's non-const API.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::error(kTag, std::string("cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, fullPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) Log::error(kTag, "cannot write " + fullPath + ": " + IMG_GetError());
    return saved;
}

Image::Pixel Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Four bytes per pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const uint8_t* p =
        pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

} // namespace engine
