#pragma once

#include "engine/base/Color4B.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SdlRenderer;
class Sprite;
class Texture;

// An offscreen picture that nodes are drawn into: begin, visit one or more
// nodes (each with its children, where it stands in the world), end. Its
// pixels cover the world rectangle from (0, 0) to its size, one pixel per
// design unit. Added to a scene it shows what was drawn, centred on its
// position. Main thread only.
class RenderTexture : public Node {
public:
    // Completion of a save, on the main thread: the full path of the written
    // file, or "" when writing failed after the request was accepted.
    using SaveCallback = std::function<void(RenderTexture* target, const std::string& fullPath)>;

    // Null, with a log line, for a size that cannot be drawn into.
    static RenderTexture* create(int width, int height);

    // Clears to transparent (or the colour) and starts drawing.
    void begin();
    void beginWithClear(Color4B color);
    // Draws the node and its children with their world transform.
    using Node::visit;
    void visit(Node* node);
    void end();

    // The pixels of the last end().
    const Image& getImage() const { return image_; }
    Sprite* getSprite() const { return sprite_; }

    // Writes the picture as PNG with alpha to the writable directory under
    // fileName, on a worker thread; callback runs on the main thread once
    // the file is complete (or the write has failed). Refused at once (false, callback never called)
    // when nothing has been drawn, the name is not a plain relative file
    // name, or the writable directory cannot be used.
    bool saveToFile(const std::string& fileName, SaveCallback callback);

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

private:
    std::unique_ptr<SdlRenderer> renderer_;
    Image image_;
    Sprite* sprite_ = nullptr; // a child showing the picture
    RefPtr<Texture> texture_;
    bool drawing_ = false;
};

} // namespace engine
