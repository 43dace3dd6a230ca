#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kTag = "Renderer";

SDL_Color toSdl(Color4B color) { return {color.r, color.g, color.b, color.a}; }

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Corners of a local rectangle in output pixels: bottom-left, bottom-right, top-right, top-left.
std::array<SDL_FPoint, 4> corners(const AffineTransform& toPixels, const Rect& rect) {
    const Vec2 points[4] = {{rect.getMinX(), rect.getMinY()},
                            {rect.getMaxX(), rect.getMinY()},
                            {rect.getMaxX(), rect.getMaxY()},
                            {rect.getMinX(), rect.getMaxY()}};
    std::array<SDL_FPoint, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        const Vec2 p = toPixels.apply(points[i]);
        out[i] = {p.x, p.y};
    }
    return out;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

bool isAxisAligned(const AffineTransform& t) { return t.b == 0 && t.c == 0; }

// The output rectangle of an upright quad.
SDL_FRect uprightRect(const std::array<SDL_FPoint, 4>& points) {
    const float left = std::min(points[0].x, points[2].x), right = std::max(points[0].x, points[2].x);
    const float top = std::min(points[0].y, points[2].y), bottom = std::max(points[0].y, points[2].y);
    return {left, top, right - left, bottom - top};
}

// The texels of textureRect as a whole-texel SDL rectangle, when they are whole texels.
bool wholeTexels(const Rect& textureRect, SDL_Rect& out) {
    const float x = textureRect.getMinX(), y = textureRect.getMinY();
    const float w = std::abs(textureRect.size.width), h = std::abs(textureRect.size.height);
    if (x != std::floor(x) || y != std::floor(y) || w != std::floor(w) || h != std::floor(h)) return false;
    out = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    return true;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::error(kTag, std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error(kTag,
                   "cannot draw offscreen into " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::error(kTag, std::string("cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::error(kTag, std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    // Without a view transform, world units are pixels with y up.
    view_ = {1, 0, 0, -1, 0, static_cast<float>(getOutputHeight())};
}

SdlRenderer::~SdlRenderer() {
    for (const Texture* texture : uploads_) {
        Texture::Upload& upload = texture->upload();
        SDL_DestroyTexture(upload.texture);
        upload = {};
    }
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::getOutputWidth() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return width;
}

int SdlRenderer::getOutputHeight() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return height;
}

void SdlRenderer::clear(Color4B color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

Image SdlRenderer::readPixels() const {
    Image image(getOutputWidth(), getOutputHeight());
    if (image.isEmpty()) return image;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.getPixels().data(),
                             image.getWidth() * 4) != 0) {
        Log::error(kTag, std::string("cannot read the drawn pixels: ") + SDL_GetError());
        return {};
    }
    return image;
}

void SdlRenderer::fillRect(const AffineTransform& nodeToWorld, const Rect& localRect, Color4B color) {
    if (color.a == 0 || localRect.size.width <= 0 || localRect.size.height <= 0) return;
    const AffineTransform toPixels = view_ * nodeToWorld;
    const auto points = corners(toPixels, localRect);
    SDL_SetRenderDrawBlendMode(renderer_, toSdl(blendMode_));
    if (isAxisAligned(toPixels)) {
        // An upright rectangle is a plain fill: far cheaper in software than triangles.
        const SDL_FRect rect = uprightRect(points);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    SDL_Vertex vertices[4];
    for (size_t i = 0; i < 4; ++i) vertices[i] = {points[i], toSdl(color), {0, 0}};
    renderQuad(nullptr, vertices, false);
}

void SdlRenderer::drawTexture(const Texture& texture, const AffineTransform& nodeToWorld,
                              const Rect& localRect, const Rect& textureRect, Color4B tint) {
    if (texture.isEmpty() || tint.a == 0) return;
    SDL_Texture* uploaded = uploadedTexture(texture);
    if (!uploaded) return;
    const AffineTransform toPixels = view_ * nodeToWorld;
    const auto points = corners(toPixels, localRect);
    SDL_SetTextureBlendMode(uploaded, toSdl(blendMode_));
    SDL_Rect source{};
    // An upright, unmirrored picture is a plain copy: far cheaper in software
    // than triangles. Local y up is output y down, so d < 0 is upright.
    const bool upright = isAxisAligned(toPixels) && toPixels.a > 0 && toPixels.d < 0 &&
                         textureRect.size.width > 0 && textureRect.size.height > 0;
    if (upright && wholeTexels(textureRect, source)) {
        const SDL_FRect target = uprightRect(points);
        SDL_SetTextureColorMod(uploaded, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(uploaded, tint.a);
        SDL_RenderCopyF(renderer_, uploaded, &source, &target);
        return;
    }
    // Vertex colours carry the tint on this path.
    SDL_SetTextureColorMod(uploaded, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded, 255);
    // textureRect is in texels from the picture's top-left corner.
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    const float left = textureRect.getMinX() / w, right = textureRect.getMaxX() / w;
    const float top = textureRect.getMinY() / h, bottom = textureRect.getMaxY() / h;
    const SDL_FPoint uv[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    SDL_Vertex vertices[4];
    for (size_t i = 0; i < 4; ++i) vertices[i] = {points[i], toSdl(tint), uv[i]};
    renderQuad(uploaded, vertices, isAxisAligned(toPixels));
}

void SdlRenderer::pushClip(const AffineTransform& nodeToWorld, const Rect& localRect) {
    const Rect box = (view_ * nodeToWorld).apply(localRect);
    // Whole pixels the rectangle reaches into, within the clip before.
    int x0 = static_cast<int>(std::floor(box.getMinX())), x1 = static_cast<int>(std::ceil(box.getMaxX()));
    int y0 = static_cast<int>(std::floor(box.getMinY())), y1 = static_cast<int>(std::ceil(box.getMaxY()));
    if (!clips_.empty()) {
        const PixelRect& outer = clips_.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.width);
        y1 = std::min(y1, outer.y + outer.height);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        Log::warning(kTag, "popClip without a clip pushed: ignored");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& clip = clips_.back();
    // An empty rectangle clips everything away.
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(renderer_, &rect);
}

// SDL recognises a quad given as one call and draws it as a rotated copy,
// which turns some rotations the wrong way under our y-flip. Turned quads are
// therefore drawn as two separate triangles; upright ones (mirrored, or with
// a texture rectangle between texels) as one quad.
void SdlRenderer::renderQuad(SDL_Texture* texture, const SDL_Vertex* vertices, bool axisAligned) {
    if (axisAligned) {
        SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuadIndices, 6);
        return;
    }
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuadIndices, 3);
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuadIndices + 3, 3);
}

SDL_Texture* SdlRenderer::uploadedTexture(const Texture& texture) {
    Texture::Upload& upload = texture.upload();
    if (upload.owner && upload.owner != this) upload.owner->forgetTexture(texture);
    if (upload.texture && upload.version == texture.getVersion()) return upload.texture;
    if (upload.texture) SDL_DestroyTexture(upload.texture);
    const Image& image = texture.getImage();
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                          image.getWidth(), image.getHeight());
    if (!made) {
        Log::error(kTag, std::string("cannot upload a texture: ") + SDL_GetError());
        upload = {};
        uploads_.erase(&texture);
        return nullptr;
    }
    SDL_UpdateTexture(made, nullptr, image.getPixels().data(), image.getWidth() * 4);
    SDL_SetTextureScaleMode(made, texture.isSmooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    upload = {this, made, texture.getVersion()};
    uploads_.insert(&texture);
    return made;
}

void SdlRenderer::forgetTexture(const Texture& texture) {
    if (!uploads_.erase(&texture)) return;
    Texture::Upload& upload = texture.upload();
    SDL_DestroyTexture(upload.texture);
    upload = {};
}

} // namespace engine
