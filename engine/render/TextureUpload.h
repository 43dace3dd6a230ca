#pragma once

namespace engine {

// A renderer's own copy of a texture's pixels (on the GPU, in SDL's
// texture), which the texture keeps for that renderer. Only the renderer
// that made it knows what it holds; it goes with the texture or the renderer.
class TextureUpload {
public:
    virtual ~TextureUpload() = default;
};

} // namespace engine
