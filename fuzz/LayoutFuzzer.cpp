// The layout loader: a layout file's text parsed into node data and, when it
// parses, built into nodes with the game's images. A screen class stands in
// for the game's screens so that callback names are looked up and attached.
#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/NodeReader.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/ui/WidgetCallbackHandler.h"

namespace {

// Being both a node and a callback handler lets the loader find it as the enclosing screen of the
// widgets it builds. A failed init is deleted by hand; otherwise the autorelease pool takes over
// the first reference.
class FuzzScreen : public engine::Layer, public engine::ui::WidgetCallbackHandler {
public:
    static FuzzScreen* create() {
        auto* screen = new FuzzScreen();
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }
    ClickCallback onLocateClickCallback(const std::string& name) override {
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // prefix test: "onClickStart" gets a callable that does nothing, "startClick" gets an
        // empty one, so both outcomes of a lookup occur.
        if (name.rfind("onClick", 0) != 0) return {};
        return [](engine::Ref*) {};
    }
};

class FuzzScreenReader : public engine::NodeReader {
public:
    engine::Node* createNodeWithData(const engine::LayoutNodeData& data) override {
        FuzzScreen* screen = FuzzScreen::create();
        if (screen) applyCommonProperties(screen, data);
        return screen;
    }
};

void visit(const engine::Node* node, int depth) {
    // Bounds the recursion on deeply nested input; with the root at depth 0, nodes deeper than 64
    // are not descended into.
    if (depth > 64) return;
    for (const engine::Node* child : node->getChildren()) visit(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoots({QUILLMERE_BINARY_DIR "/resources/", QUILLMERE_SOURCE_DIR "/resources/"});
    // Static, because the registered lambdas hand out its address long after this function has
    // returned.
    static FuzzScreenReader reader;
    auto& loader = engine::LayoutLoader::getInstance();
    for (const char* name : {"TopSceneReader", "PlaySceneReader", "DialogLayerReader", "SampleSceneReader"}) {
        loader.registerReader(name, [] { return &reader; });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = engine::LayoutParser::parse(fuzz::text(data, size), "fuzz.csb");
    if (!parsed) return 0;
    engine::Node* root = engine::LayoutLoader::getInstance().createNodeFromData(*parsed, "fuzz.csb");
    if (root) visit(root, 0);
    // Comes after the walk, which needs the autoreleased nodes alive, and keeps them from piling
    // up from one input to the next.
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
