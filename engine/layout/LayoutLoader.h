#pragma once

#include "engine/layout/LayoutNodeData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;
class NodeReader;
namespace ui {
class WidgetCallbackHandler;
}

// Builds node trees from layout files (see docs/layout-format.md). A node
// with custom class X is built by the reader registered as "XReader"; the
// loader builds a node completely (its build step included) before its
// children, and for every widget with a callback name asks the nearest
// enclosing custom-class node (itself included) that is a
// WidgetCallbackHandler for the handler, attaching it when it is not empty.
// Main thread only.
class LayoutLoader {
public:
    using ReaderFactory = std::function<NodeReader*()>;

    static LayoutLoader& getInstance();

    // A name registered again keeps its first reader. The factory's reader is
    // not owned by the loader.
    void registerReader(const std::string& name, ReaderFactory factory);
    bool isReaderRegistered(const std::string& name) const { return factories_.count(name) != 0; }
    void removeAllReaders() { factories_.clear(); }

    // The root of the file's tree (autoreleased), or null with a log line
    // naming the file (and the node) when the file is missing, malformed, has
    // an unknown node type or a node cannot be built.
    Node* createNode(const std::string& file);
    // The same from data already read.
    Node* createNodeFromData(const LayoutNodeData& data, const std::string& fileName);
    // Starts decoding the pictures a layout file names into the texture
    // cache ahead of its use, on threads of their own (see
    // TextureCache::preloadInBackground); a file that cannot be read is left
    // for createNode to report.
    void preloadPictures(const std::string& file);

private:
    LayoutLoader() = default;

    static void collectPictures(const LayoutNodeData& data, std::vector<std::string>& pictures);
    Node* build(const LayoutNodeData& data, ui::WidgetCallbackHandler* handler, const std::string& fileName);
    NodeReader* readerFor(const LayoutNodeData& data, const std::string& fileName);
    void attachCallback(Node* node, const LayoutNodeData& data, ui::WidgetCallbackHandler* handler,
                        const std::string& fileName);

    std::map<std::string, ReaderFactory> factories_;
};

} // namespace engine
