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

// Output pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    bool contains(const PixelBox& other) const {
        return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1;
    }
    long area() const { return isEmpty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    PixelBox clippedTo(const PixelBox& bounds) const {
        return {std::max(x0, bounds.x0), std::max(y0, bounds.y0), std::min(x1, bounds.x1),
                std::min(y1, bounds.y1)};
    }
};

} // namespace

// One drawing, kept until the frame's picture is needed.
struct SdlRenderer::Command {
    enum class Kind { Clear, Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{}; // fill colour, or the tint of a copy
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect target{};
    std::array<SDL_Vertex, 4> vertices{};
    bool axisAligned = false;
    PixelBox reach; // every pixel it may change
    PixelBox cover; // pixels it certainly leaves opaque; empty for none
    bool clipped = false;
    PixelRect clip; // the clip it was made under
};

namespace {

constexpr const char* kTag = "Renderer";
// A frame rarely has more than a few large opaque rectangles; the largest
// few are enough to find what they hide.
constexpr size_t kMostCovers = 4;

// A picture uploaded into this renderer's SDL texture, kept by the Texture.
class SdlTextureUpload final : public TextureUpload {
public:
    explicit SdlTextureUpload(SDL_Texture* texture) : texture_(texture) {}
    ~SdlTextureUpload() override { SDL_DestroyTexture(texture_); }
    SdlTextureUpload(const SdlTextureUpload&) = delete;
    SdlTextureUpload& operator=(const SdlTextureUpload&) = delete;
    SDL_Texture* get() const { return texture_; }

private:
    SDL_Texture* texture_;
};

SDL_Texture* sdlTextureOf(const Texture::Upload& upload) {
    return upload.copy ? static_cast<const SdlTextureUpload&>(*upload.copy).get() : nullptr;
}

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

bool isWhole(float value) { return value == std::floor(value); }

// Float pixel coordinates as ints, saturated far outside any output.
int toPixel(float value) {
    constexpr float kFar = 1 << 24;
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

// The pixels SDL may touch for a float rectangle: it converts the corner
// and the size to whole pixels, so one pixel beyond the rounded-out box is
// never reached.
PixelBox reachOfRect(const SDL_FRect& rect) {
    return {toPixel(std::floor(rect.x)), toPixel(std::floor(rect.y)), toPixel(std::ceil(rect.x + rect.w)),
            toPixel(std::ceil(rect.y + rect.h))};
}

// The pixels a float rectangle certainly fills: exactly its own when it lies
// on whole pixels, else what stays after a pixel is taken off each side
// (however SDL rounds the edges).
PixelBox coverOfRect(const SDL_FRect& rect) {
    if (isWhole(rect.x) && isWhole(rect.y) && isWhole(rect.w) && isWhole(rect.h)) return reachOfRect(rect);
    return {toPixel(std::ceil(rect.x)) + 1, toPixel(std::ceil(rect.y)) + 1,
            toPixel(std::floor(rect.x + rect.w)) - 1, toPixel(std::floor(rect.y + rect.h)) - 1};
}

PixelBox reachOfVertices(const std::array<SDL_Vertex, 4>& vertices) {
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (const SDL_Vertex& vertex : vertices) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::min(top, vertex.position.y);
        bottom = std::max(bottom, vertex.position.y);
    }
    // A pixel of margin: triangle edges are rounded by SDL's own rules.
    return {toPixel(std::floor(left)) - 1, toPixel(std::floor(top)) - 1, toPixel(std::ceil(right)) + 1,
            toPixel(std::ceil(bottom)) + 1};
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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
}

SdlRenderer::~SdlRenderer() {
    pending_.clear();
    for (const Texture* texture : uploads_) texture->removeUpload(this);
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

void SdlRenderer::setShortcuts(bool on) {
    flush();
    shortcuts_ = on;
}

size_t SdlRenderer::getUploadedBytes() const {
    size_t bytes = 0;
    for (const Texture* texture : uploads_) bytes += texture->getPictureBytes();
    return bytes;
}

void SdlRenderer::clear(Color4B color) {
    stats_ = {};
    // Whatever was waiting would be painted over whole.
    pending_.clear();
    Command command;
    command.kind = Command::Kind::Clear;
    command.blend = SDL_BLENDMODE_NONE;
    command.color = toSdl(color);
    command.reach = PixelBox{0, 0, getOutputWidth(), getOutputHeight()};
    if (color.a == 255) command.cover = command.reach;
    record(command);
}

void SdlRenderer::present() {
    flush();
    applyClip(false, {});
    if (!surface_) SDL_RenderPresent(renderer_);
}

Image SdlRenderer::readPixels() {
    flush();
    applyClip(false, {});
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
    Command command;
    command.color = toSdl(color);
    command.blend = toSdl(blendMode_);
    if (isAxisAligned(toPixels)) {
        // An upright rectangle is a plain fill: far cheaper in software than triangles.
        command.target = uprightRect(points);
        command.reach = reachOfRect(command.target);
        if (color.a == 255 && blendMode_ == BlendMode::Alpha) command.cover = coverOfRect(command.target);
    } else {
        command.kind = Command::Kind::Geometry;
        for (size_t i = 0; i < 4; ++i) command.vertices[i] = {points[i], command.color, {0, 0}};
        command.reach = reachOfVertices(command.vertices);
    }
    record(command);
}

void SdlRenderer::drawTexture(const Texture& texture, const AffineTransform& nodeToWorld,
                              const Rect& localRect, const Rect& textureRect, Color4B tint) {
    if (texture.isEmpty() || tint.a == 0) return;
    // A fully transparent picture changes nothing, blended or added.
    if (shortcuts_ && texture.getOpacity() == Image::Opacity::Transparent) {
        ++stats_.invisible;
        return;
    }
    SDL_Texture* uploaded = uploadedTexture(texture);
    if (!uploaded) return;
    const AffineTransform toPixels = view_ * nodeToWorld;
    const auto points = corners(toPixels, localRect);
    Command command;
    command.texture = uploaded;
    command.blend = toSdl(blendMode_);
    command.color = toSdl(tint);
    // An upright, unmirrored picture is a plain copy: far cheaper in software
    // than triangles. Local y up is output y down, so d < 0 is upright.
    const bool upright = isAxisAligned(toPixels) && toPixels.a > 0 && toPixels.d < 0 &&
                         textureRect.size.width > 0 && textureRect.size.height > 0;
    if (upright && wholeTexels(textureRect, command.source)) {
        command.kind = Command::Kind::Copy;
        command.target = uprightRect(points);
        recordCopy(command, texture, tint);
        return;
    }
    // Vertex colours carry the tint on this path; textureRect is in texels
    // from the picture's top-left corner.
    command.kind = Command::Kind::Geometry;
    command.axisAligned = isAxisAligned(toPixels);
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    const float left = textureRect.getMinX() / w, right = textureRect.getMaxX() / w;
    const float top = textureRect.getMinY() / h, bottom = textureRect.getMaxY() / h;
    const SDL_FPoint uv[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (size_t i = 0; i < 4; ++i) command.vertices[i] = {points[i], command.color, uv[i]};
    command.reach = reachOfVertices(command.vertices);
    record(command);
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
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        Log::warning(kTag, "popClip without a clip pushed: ignored");
        return;
    }
    clips_.pop_back();
}

void SdlRenderer::recordCopy(Command copy, const Texture& texture, Color4B tint) {
    copy.reach = reachOfRect(copy.target);
    // SDL trims a source that reaches past the picture, and the target with it.
    const SDL_Rect whole{0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
    SDL_Rect inside{};
    const bool sourceInside = SDL_IntersectRect(&copy.source, &whole, &inside) == SDL_TRUE &&
                              SDL_RectEquals(&inside, &copy.source) == SDL_TRUE;
    const bool solid = sourceInside && tint.a == 255 && blendMode_ == BlendMode::Alpha;
    const bool unscaled = copy.target.w == static_cast<float>(copy.source.w) &&
                          copy.target.h == static_cast<float>(copy.source.h) && isWhole(copy.target.x) &&
                          isWhole(copy.target.y);
    if (!shortcuts_ || !sourceInside || !unscaled) {
        if (solid && texture.getOpacity() == Image::Opacity::Opaque) copy.cover = coverOfRect(copy.target);
        record(copy);
        return;
    }
    // Texel for pixel, the copy goes band by band: clear rows are left out,
    // solid rows copied (and cover what is below), the others blended only
    // across their columns that are not clear, around a clear middle.
    for (const Image::Band& band : texture.getBands()) {
        if (band.opacity == Image::Opacity::Transparent) {
            if (band.top < copy.source.y + copy.source.h && band.bottom > copy.source.y) ++stats_.invisible;
            continue;
        }
        if (band.opacity == Image::Opacity::Opaque) {
            recordPart(copy, band.top, band.bottom, 0, whole.w, solid);
        } else if (band.gapLeft < band.gapRight) {
            recordPart(copy, band.top, band.bottom, band.left, band.gapLeft, false);
            recordPart(copy, band.top, band.bottom, band.gapRight, band.right, false);
        } else {
            recordPart(copy, band.top, band.bottom, band.left, band.right, false);
        }
    }
}

// The texels [left, right) x [top, bottom) of an unscaled copy, as far as
// its source reaches; solid ones cover what lies below them.
void SdlRenderer::recordPart(const Command& copy, int top, int bottom, int left, int right, bool solid) {
    const SDL_Rect& source = copy.source;
    top = std::max(top, source.y);
    bottom = std::min(bottom, source.y + source.h);
    left = std::max(left, source.x);
    right = std::min(right, source.x + source.w);
    if (top >= bottom || left >= right) {
        if (top < bottom) ++stats_.invisible;
        return;
    }
    Command part = copy;
    part.source = {left, top, right - left, bottom - top};
    part.target = {copy.target.x + static_cast<float>(left - source.x),
                   copy.target.y + static_cast<float>(top - source.y), static_cast<float>(right - left),
                   static_cast<float>(bottom - top)};
    part.reach = reachOfRect(part.target);
    if (solid) part.cover = part.reach;
    record(part);
}

void SdlRenderer::record(Command command) {
    // A clear fills the whole output whatever the clip.
    if (command.kind != Command::Kind::Clear && !clips_.empty()) {
        const PixelRect& clip = clips_.back();
        const PixelBox inside{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
        command.clipped = true;
        command.clip = clip;
        command.reach = command.reach.clippedTo(inside);
        if (!command.cover.isEmpty()) command.cover = command.cover.clippedTo(inside);
    }
    if (!shortcuts_) {
        execute(command);
        ++stats_.drawn;
        return;
    }
    command.reach = command.reach.clippedTo(PixelBox{0, 0, getOutputWidth(), getOutputHeight()});
    pending_.push_back(command);
}

void SdlRenderer::applyClip(bool clipped, const PixelRect& clip) {
    const PixelRect wanted = clipped ? clip : PixelRect{0, 0, -1, 0};
    if (wanted == appliedClip_) return;
    appliedClip_ = wanted;
    if (!clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty rectangle clips everything away.
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(renderer_, &rect);
}

// From the last drawing back to the first: what a later opaque rectangle
// covers whole is left out. An opaque fill or copy is done without
// blending (the same pixels, far cheaper).
void SdlRenderer::flush() {
    if (pending_.empty()) return;
    std::vector<Command> commands;
    commands.swap(pending_);
    std::vector<bool> shown(commands.size(), true);
    std::vector<PixelBox> covers;
    for (size_t i = commands.size(); i-- > 0;) {
        const Command& command = commands[i];
        if (command.reach.isEmpty()) {
            shown[i] = false;
            ++stats_.invisible;
            continue;
        }
        const bool hidden = std::any_of(covers.begin(), covers.end(),
                                        [&](const PixelBox& cover) { return cover.contains(command.reach); });
        if (hidden) {
            shown[i] = false;
            ++stats_.covered;
            continue;
        }
        if (command.cover.isEmpty()) continue;
        covers.push_back(command.cover);
        std::sort(covers.begin(), covers.end(),
                  [](const PixelBox& a, const PixelBox& b) { return a.area() > b.area(); });
        if (covers.size() > kMostCovers) covers.pop_back();
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!shown[i]) continue;
        Command command = commands[i];
        if (!command.cover.isEmpty()) {
            command.blend = SDL_BLENDMODE_NONE;
            ++stats_.unblended;
        }
        execute(command);
        ++stats_.drawn;
    }
}

void SdlRenderer::execute(const Command& command) {
    const SDL_Color& color = command.color;
    applyClip(command.clipped, command.clip);
    switch (command.kind) {
    case Command::Kind::Clear:
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderClear(renderer_);
        return;
    case Command::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, command.blend);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &command.target);
        return;
    case Command::Kind::Copy:
        SDL_SetTextureBlendMode(command.texture, command.blend);
        SDL_SetTextureColorMod(command.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(command.texture, color.a);
        SDL_RenderCopyF(renderer_, command.texture, &command.source, &command.target);
        return;
    case Command::Kind::Geometry:
        break;
    }
    SDL_SetRenderDrawBlendMode(renderer_, command.blend);
    if (command.texture) {
        SDL_SetTextureBlendMode(command.texture, command.blend);
        SDL_SetTextureColorMod(command.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(command.texture, 255);
    }
    // SDL recognises a quad given as one call and draws it as a rotated
    // copy, which turns some rotations the wrong way under our y-flip.
    // Turned quads are therefore drawn as two separate triangles; upright
    // ones (mirrored, or with a texture rectangle between texels) as one quad.
    const SDL_Vertex* vertices = command.vertices.data();
    if (command.axisAligned) {
        SDL_RenderGeometry(renderer_, command.texture, vertices, 4, kQuadIndices, 6);
        return;
    }
    SDL_RenderGeometry(renderer_, command.texture, vertices, 4, kQuadIndices, 3);
    SDL_RenderGeometry(renderer_, command.texture, vertices, 4, kQuadIndices + 3, 3);
}

SDL_Texture* SdlRenderer::uploadedTexture(const Texture& texture) {
    Texture::Upload* current = texture.findUpload(this);
    SDL_Texture* uploaded = current ? sdlTextureOf(*current) : nullptr;
    if (uploaded && current->version == texture.getVersion()) return uploaded;
    // Waiting drawings may still use the upload about to be replaced.
    if (uploaded) flush();
    const Image& image = texture.getImage();
    if (image.isEmpty()) return nullptr; // logged where the pixels were lost
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                          image.getWidth(), image.getHeight());
    if (!made) {
        Log::error(kTag, std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(made, nullptr, image.getPixels().data(), image.getWidth() * 4);
    SDL_SetTextureScaleMode(made, texture.isSmooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Texture::Upload& upload = texture.addUpload(this);
    upload.copy = std::make_unique<SdlTextureUpload>(made);
    upload.version = texture.getVersion();
    uploads_.insert(&texture);
    // Held here (or by another renderer that holds pictures), the decoded copy can go.
    texture.releaseDecodedCopyIfHeld();
    return made;
}

void SdlRenderer::forgetTexture(const Texture& texture) {
    const Texture::Upload* upload = texture.findUpload(this);
    // Drawings waiting for it are done first, while it still exists.
    if (upload && upload->copy) flush();
    texture.removeUpload(this);
    uploads_.erase(&texture);
}

} // namespace engine
