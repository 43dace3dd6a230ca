// The font backend: Font on SDL2_ttf (FreeType).
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kTag = "Font";

} // namespace

// Holds the bare SDL_ttf handle. It has no destructor of its own, so the handle is closed in
// ~Font.
struct Font::Face {
    TTF_Font* font = nullptr;
};

std::unique_ptr<Font> Font::open(const std::string& fullPath, int pixelSize) {
    // The library is started by the first font opened; later calls find it running and skip
    // TTF_Init.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error(kTag, std::string("cannot start the font engine: ") + TTF_GetError());
        return nullptr;
    }
    // Sizes below one are raised to one, so 0 or -5 opens the face at 1.
    const int size = std::max(1, pixelSize);
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), size);
    if (!font) {
        Log::error(kTag, "cannot open " + fullPath + ": " + TTF_GetError());
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::make_unique<Face>(Face{font})));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}

Font::~Font() {
    // After TTF_Quit the faces are gone with the library.
    if (TTF_WasInit()) TTF_CloseFont(face_->font);
}

float Font::measure(const std::string& line) const {
    if (line.empty()) return 0;
    int width = 0, height = 0;
    // A line the library cannot size counts as zero wide, like an empty one.
    if (TTF_SizeUTF8(face_->font, line.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

float Font::getLineHeight() const { return static_cast<float>(TTF_FontLineSkip(face_->font)); }

void Font::drawLine(Image& image, const std::string& line, int left, int top, const Color4B& color) const {
    if (line.empty()) return;
    // Rendered in white because just the alpha of the result is read; the colour comes from the
    // parameter.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face_->font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // In this format, on a little-endian machine, alpha is the fourth byte of a pixel, which the
    // offset 3 below relies on.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!glyphs) return;
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(glyphs->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            const uint8_t coverage = row[static_cast<size_t>(x) * 4 + 3];
            if (coverage == 0) continue;
            const Image::Pixel below = image.getPixel(left + x, top + y);
            const auto alpha = static_cast<uint8_t>(coverage * color.a / 255);
            // Pixels are replaced, not blended, and only by a higher alpha. Coverage 128 with
            // color.a 128 gives 64, which leaves a pixel of alpha 200 alone.
            if (alpha <= below.a) continue;
            image.setPixel(left + x, top + y, {color.r, color.g, color.b, alpha});
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

} // namespace engine
