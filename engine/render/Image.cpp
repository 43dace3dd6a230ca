#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// A paletted picture or one with a colour key needs SDL's surface
// conversion; any other converts pixel by pixel.
bool needsSurfaceConversion(SDL_Surface* surface) {
    return SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_HasColorKey(surface) == SDL_TRUE;
}

// The decoded picture converted straight into the image's pixels: one
// buffer besides the decoder's (fresh memory is a large part of a decode).
Image imageFromSurface(SDL_Surface* loaded, const std::string& nameForLog) {
    if (!loaded) {
        Log::error(kTag, "cannot decode " + nameForLog + ": " + IMG_GetError());
        return {};
    }
    if (needsSurfaceConversion(loaded)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) {
            Log::error(kTag, "cannot convert " + nameForLog + ": " + SDL_GetError());
            return {};
        }
        loaded = rgba;
    }
    Image image(loaded->w, loaded->h);
    SDL_LockSurface(loaded);
    const bool converted =
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_ABGR8888, image.getPixels().data(), loaded->w * 4) == 0;
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) {
        Log::error(kTag, "cannot convert " + nameForLog + ": " + SDL_GetError());
        return {};
    }
    return image;
}

} // namespace

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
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

namespace {

// Bands shorter than this between mixed ones are folded into them: a few
// more pixels blended cost less than another drawing.
constexpr int kShortestBand = 8;
// A clear run of columns narrower than this is not worth a drawing of its own.
constexpr int kNarrowestGap = 32;
// Mixed rows go on in one band while its gap loses at most this much.
constexpr int kGapSlack = 16;

int gapWidth(const Image::Band& band) { return band.gapRight - band.gapLeft; }

// The longest run of clear pixels strictly between a mixed row's ends.
void measureGap(const uint8_t* row, Image::Band& band) {
    int run = 0;
    for (int x = band.left; x < band.right; ++x) {
        run = row[x * 4 + 3] == 0 ? run + 1 : 0;
        if (run > gapWidth(band)) band.gapLeft = x + 1 - run, band.gapRight = x + 1;
    }
}

// One row's alpha: transparent, opaque or mixed, with its non-transparent
// columns and (mixed) its widest clear run of columns among them. A clear
// row's gap is the whole row, an opaque row has none.
Image::Band measureRow(const uint8_t* row, int width, int y) {
    uint8_t all = 0xff, any = 0;
    for (int x = 0; x < width; ++x) {
        all &= row[x * 4 + 3];
        any |= row[x * 4 + 3];
    }
    Image::Band band{y, y + 1, 0, width, 0, 0, Image::Opacity::Mixed};
    if (all == 0xff) band.opacity = Image::Opacity::Opaque;
    if (any == 0) band = {y, y + 1, 0, 0, 0, width, Image::Opacity::Transparent};
    if (band.opacity != Image::Opacity::Mixed) return band;
    while (row[band.left * 4 + 3] == 0) ++band.left;
    while (row[(band.right - 1) * 4 + 3] == 0) --band.right;
    measureGap(row, band);
    return band;
}

// The gap of two bands together: the columns clear in both, when wide enough.
void joinGaps(Image::Band& into, const Image::Band& band) {
    into.gapLeft = std::max(into.gapLeft, band.gapLeft);
    into.gapRight = std::min(into.gapRight, band.gapRight);
    if (gapWidth(into) < kNarrowestGap) into.gapLeft = into.gapRight = 0;
}

void absorb(Image::Band& into, const Image::Band& band) {
    const bool intoEmpty = into.opacity == Image::Opacity::Transparent;
    const bool bandEmpty = band.opacity == Image::Opacity::Transparent;
    into.left = intoEmpty ? band.left : bandEmpty ? into.left : std::min(into.left, band.left);
    into.right = intoEmpty ? band.right : bandEmpty ? into.right : std::max(into.right, band.right);
    joinGaps(into, band);
    into.bottom = band.bottom;
    into.opacity = Image::Opacity::Mixed;
}

// Whether a mixed band would lose its gap (one worth drawing around) if it
// went together with other.
bool losesGap(const Image::Band& band, const Image::Band& other) {
    if (band.opacity != Image::Opacity::Mixed || gapWidth(band) < kNarrowestGap) return false;
    Image::Band joined = band;
    joinGaps(joined, other);
    return gapWidth(joined) + kGapSlack < gapWidth(band);
}

bool goTogether(const Image::Band& a, const Image::Band& b) { return !losesGap(a, b) && !losesGap(b, a); }

} // namespace

Image::Coverage Image::measureCoverage() const {
    Coverage coverage;
    if (isEmpty()) return coverage;
    // Runs of rows of one kind; mixed rows run together while their clear
    // middles (if any) stay alike.
    std::vector<Band> runs;
    for (int y = 0; y < height_; ++y) {
        const Band row = measureRow(pixels_.data() + pixelOffset(0, y), width_, y);
        const bool alike =
            !runs.empty() && runs.back().opacity == row.opacity && goTogether(runs.back(), row);
        if (alike) {
            const Opacity kind = row.opacity;
            absorb(runs.back(), row);
            runs.back().opacity = kind;
        } else {
            runs.push_back(row);
        }
    }
    // Mixed runs take in the short clear or solid runs beside them, unless
    // that closes a gap.
    const auto foldable = [](const Band& band) {
        return band.opacity == Opacity::Mixed || band.bottom - band.top < kShortestBand;
    };
    for (const Band& run : runs) {
        Band* last = coverage.bands.empty() ? nullptr : &coverage.bands.back();
        if (last && foldable(run) && foldable(*last) && goTogether(*last, run)) {
            absorb(*last, run);
        } else {
            coverage.bands.push_back(run);
        }
    }
    for (Band& band : coverage.bands) {
        if (band.opacity != Opacity::Mixed || gapWidth(band) < kNarrowestGap)
            band.gapLeft = band.gapRight = 0;
    }
    // The whole picture is of one kind when its one band is.
    coverage.opacity = coverage.bands.size() == 1 ? coverage.bands.front().opacity : Opacity::Mixed;
    return coverage;
}

// The byte of pixel (x, y), which the caller has checked to lie in the picture.
size_t Image::pixelOffset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Image::Pixel Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = pixels_.data() + pixelOffset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + pixelOffset(x, y);
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

} // namespace engine
