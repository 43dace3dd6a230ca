/*
 * Turns a layout file into a tree of nodes. The file is parsed into plain data, the pictures named
 * in that data are preloaded, and the nodes are then built recursively from the root down, by a
 * registered reader or the built-in one. A callback handler is passed down the recursion, so a
 * widget's callback comes from the nearest enclosing custom node able to supply it. Readers must
 * be registered before a layout naming them is built.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/NodeReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetCallbackHandler.h"

namespace engine {

namespace {

constexpr const char* kTag = "Layout";

NodeReader& builtInReader() {
    static NodeReader reader;
    return reader;
}

} // namespace

LayoutLoader& LayoutLoader::getInstance() {
    static LayoutLoader loader;
    return loader;
}

void LayoutLoader::registerReader(const std::string& name, ReaderFactory factory) {
    if (name.empty() || !factory) {
        Log::error(kTag, "a reader needs a name and a factory");
        return;
    }
    // emplace leaves an existing entry alone, so the first factory registered under a name stays
    // and a later one is dropped without a log.
    factories_.emplace(name, std::move(factory));
}

void LayoutLoader::preloadPictures(const std::string& file) {
    const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
    // An unresolved file is skipped quietly here, while createNode logs an error for it.
    if (path.empty()) return;
    const std::optional<LayoutNodeData> data =
        LayoutParser::parse(FileUtils::getInstance().getStringFromFile(path), file);
    if (!data) return;
    std::vector<std::string> pictures;
    collectPictures(*data, pictures);
    TextureCache::getInstance().preload(pictures);
}

Node* LayoutLoader::createNode(const std::string& file) {
    const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::error(kTag, "layout file \"" + file + "\" not found");
        return nullptr;
    }
    const std::optional<LayoutNodeData> data =
        LayoutParser::parse(FileUtils::getInstance().getStringFromFile(path), file);
    if (!data) return nullptr;
    return createNodeFromData(*data, file);
}

Node* LayoutLoader::createNodeFromData(const LayoutNodeData& data, const std::string& fileName) {
    // The pictures of the whole tree are decoded side by side first; the
    // nodes then find them in the cache.
    std::vector<std::string> pictures;
    collectPictures(data, pictures);
    TextureCache::getInstance().preload(pictures);
    // The root starts without a handler; callbacks stay unattached until a custom node further
    // down provides one.
    return build(data, nullptr, fileName);
}

// Walks the tree parent first. A picture used by two nodes is listed twice.
void LayoutLoader::collectPictures(const LayoutNodeData& data, std::vector<std::string>& pictures) {
    for (const std::string* file : {&data.image, &data.pressedImage, &data.disabledImage}) {
        if (!file->empty()) pictures.push_back(*file);
    }
    for (const LayoutNodeData& child : data.children) collectPictures(child, pictures);
}

NodeReader* LayoutLoader::readerFor(const LayoutNodeData& data, const std::string& fileName) {
    if (data.customClass.empty()) return nullptr;
    // The suffix is part of the registered name: a customClass of "Shop" is found only under
    // "ShopReader".
    const auto found = factories_.find(data.customClass + "Reader");
    if (found == factories_.end()) {
        Log::warning(kTag, fileName + ": node \"" + data.path + "\": no reader \"" + data.customClass +
                               "Reader\" registered; built as a plain node of its type");
        return nullptr;
    }
    NodeReader* reader = found->second();
    // The null is still returned, so build falls back to the built-in reader, as it does for an
    // unregistered name.
    if (!reader) Log::error(kTag, fileName + ": reader \"" + found->first + "\" gave no reader");
    return reader;
}

Node* LayoutLoader::build(const LayoutNodeData& data, ui::WidgetCallbackHandler* handler,
                          const std::string& fileName) {
    NodeReader* custom = readerFor(data, fileName);
    Node* node = custom ? custom->createNodeWithData(data) : builtInReader().createNodeWithData(data);
    if (!node) {
        Log::error(kTag, fileName + ": node \"" + data.path + "\" could not be built");
        return nullptr;
    }
    // A node built by a reader of its own answers for the widgets inside it.
    if (custom) {
        // handler is this call's own copy, so the change reaches this node and its descendants but
        // not its siblings. A custom node that is no handler leaves the outer one in force.
        if (auto* own = dynamic_cast<ui::WidgetCallbackHandler*>(node)) handler = own;
    }
    // Runs after the handler may have changed, so a custom node's own callback is looked up on
    // itself.
    attachCallback(node, data, handler, fileName);
    for (const LayoutNodeData& childData : data.children) {
        Node* child = build(childData, handler, fileName);
        // One failed child fails every level above it, so the caller gets a whole tree or null.
        if (!child) return nullptr; // the partial tree goes with the autorelease pool
        node->addChild(child, childData.zOrder, child->getTag()); // addChild sets the tag it is given
    }
    return node;
}

void LayoutLoader::attachCallback(Node* node, const LayoutNodeData& data, ui::WidgetCallbackHandler* handler,
                                  const std::string& fileName) {
    // A callback name with no handler above it is ignored without a log.
    if (data.callbackName.empty() || !handler) return;
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) {
        Log::warning(kTag, fileName + ": node \"" + data.path + "\" has a callback but is not a widget");
        return;
    }
    switch (data.callbackType) {
    case LayoutCallbackType::Click:
        // An empty result from the handler attaches nothing, and the widget stays without that
        // listener.
        if (auto callback = handler->onLocateClickCallback(data.callbackName)) {
            widget->addClickEventListener(std::move(callback));
        }
        break;
    case LayoutCallbackType::Touch:
        if (auto callback = handler->onLocateTouchCallback(data.callbackName)) {
            widget->addTouchEventListener(std::move(callback));
        }
        break;
    case LayoutCallbackType::Event:
        // No widget of ours sends events of its own, so there is nothing to attach.
        break;
    }
}

} // namespace engine
