/*
 * Loads one sample layout through LayoutLoader and checks the node tree, the click routing and the
 * log lines for bad input. Custom-class nodes come from readers registered by name, and each then
 * answers for the callback names of the widgets below it. Clicks end up in one static list that
 * the tests compare after tapping. The loader, the file roots and the texture cache are shared by
 * the whole process, so the fixture sets or clears them around each test.
 */
#include "engine/app/FrameCapture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/NodeReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "support/HeadlessHarness.h"
#include "support/TempWritableDir.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::LayoutLoader;
using engine::Node;
using engine::ui::WidgetCallbackHandler;

namespace {

// A screen class attached to a layout's root, as the game's screens are.
class SampleScene : public engine::Layer, public WidgetCallbackHandler {
public:
    // Static because InnerPanel and the lambda without a capture write to it with no SampleScene
    // at hand. It outlives each test, so SetUp empties it.
    static inline std::vector<std::string> calls;
    // Stays -1 until an init has run, which tells "init saw no children" (0) apart from "init was
    // not called".
    static inline int childrenSeenByInit = -1;

    bool init() override {
        if (!Layer::init()) return false;
        childrenSeenByInit = static_cast<int>(getChildrenCount());
        return true;
    }
    // Records the name before deciding, so names that find no callback are listed too. The
    // callback for onClickOk holds a plain this and must not be called once the screen is gone.
    ClickCallback onLocateClickCallback(const std::string& name) override {
        looked.push_back(name);
        if (name == "onClickOk") return [this](engine::Ref*) { calls.push_back(getName() + ":onClickOk"); };
        if (name == "onClickThumb")
            return [](engine::Ref* sender) {
                calls.push_back("thumb:" + static_cast<Node*>(sender)->getName());
            };
        // An empty callback means the name is unknown here. The match is exact: "onclickok" ends
        // up here although "onClickOk" is handled.
        return {};
    }
    std::vector<std::string> looked;

    friend class SampleSceneReader;
};

// A second custom class inside the first: the buttons inside it ask it, not the screen.
class InnerPanel : public Node, public WidgetCallbackHandler {
public:
    ClickCallback onLocateClickCallback(const std::string& name) override {
        if (name == "onClickOk") return [](engine::Ref*) { SampleScene::calls.push_back("inner:onClickOk"); };
        return {};
    }
    friend class InnerPanelReader;
};

// Serves as the reader for each custom class in these tests. T must be a Node with a default
// constructor and an init that reports success.
template <class T>
class ClassReader : public engine::NodeReader {
public:
    // The template gives one static reader per T, so the two registered names share no instance.
    // Callers must not delete the pointer.
    static ClassReader* getInstance() {
        static ClassReader reader;
        return &reader;
    }
    // init comes before the properties, so it cannot see the name or position given in the layout.
    // A node whose init fails is released here; otherwise autorelease takes over that reference
    // and the caller owns nothing.
    Node* createNodeWithData(const engine::LayoutNodeData& data) override {
        T* node = new T();
        if (!node->init()) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        applyCommonProperties(node, data);
        return node;
    }
};

class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        LayoutLoader::getInstance().removeAllReaders();
        SampleScene::calls.clear();
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    void TearDown() override {
        LayoutLoader::getInstance().removeAllReaders();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    // Left out of SetUp so that a test can load the layout with no readers. The strings have to
    // equal the reader names stored in the layout.
    void registerReaders() {
        LayoutLoader::getInstance().registerReader("SampleSceneReader",
                                                   [] { return ClassReader<SampleScene>::getInstance(); });
        LayoutLoader::getInstance().registerReader("InnerPanelReader",
                                                   [] { return ClassReader<InnerPanel>::getInstance(); });
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(LayoutLoaderTest, BuildsTheNestedTreeWithItsPropertiesAndRoutesClicksByName) {
    registerReaders();
    Node* root = LayoutLoader::getInstance().createNode("layouts/SampleScene.csb");
    auto* screen = dynamic_cast<SampleScene*>(root);
    ASSERT_NE(screen, nullptr) << "the root is the custom class";
    EXPECT_EQ(SampleScene::childrenSeenByInit, 0) << "the build step runs before the children exist";
    EXPECT_EQ(screen->getName(), "SampleScene");
    scene->addChild(screen);

    Node* panel = harness.findNode("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(40, 200));
    EXPECT_EQ(panel->getContentSize(), engine::Size(560, 520));
    auto* ok = dynamic_cast<engine::ui::Button*>(harness.findNode("panel/btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 11);
    EXPECT_FLOAT_EQ(ok->getZoomScale(), 0.2f);
    EXPECT_EQ(ok->getTitleText(), "決定");
    EXPECT_FLOAT_EQ(ok->getScaleY(), 1.5f);
    // Scale is not part of the content size: with it the height would be 48 x 1.5 = 72.
    EXPECT_EQ(ok->getContentSize(), engine::Size(120, 48)) << "the size of its picture";
    auto* disabled = dynamic_cast<engine::ui::Button*>(harness.findNode("panel/btn_unknown"));
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled());
    auto* text = dynamic_cast<engine::ui::Text*>(harness.findNode("panel/label_question"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), engine::Size(480, 160));
    EXPECT_EQ(harness.findNode("thumb")->getOpacity(), 200);
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(harness.findNode("sparkle")), nullptr);

    // Each widget's name was looked up once, in the nearest custom-class node.
    EXPECT_EQ(screen->looked,
              (std::vector<std::string>{"onClickOk", "onClickNothing", "onclickok", "onClickThumb"}));
    ASSERT_TRUE(harness.tapNode("panel/btn_ok"));
    disabled->setEnabled(true);
    ASSERT_TRUE(harness.tapNode("panel/btn_unknown"));
    ASSERT_TRUE(harness.tapNode("panel/thumb"));
    ASSERT_TRUE(harness.tapNode("inner/btn_inner"));
    harness.findNode("panel/btn_case")->setVisible(true);
    ASSERT_TRUE(harness.tapNode("panel/btn_case"));
    // Five taps leave three lines: btn_unknown and btn_case have names that no handler knows.
    // btn_inner is answered by InnerPanel, which is also why onClickOk stands only once in looked.
    EXPECT_EQ(SampleScene::calls,
              (std::vector<std::string>{"SampleScene:onClickOk", "thumb:thumb", "inner:onClickOk"}));
}

TEST_F(LayoutLoaderTest, WithoutItsReaderACustomClassIsBuiltAsItsTypeAndNothingIsAttached) {
    LogCapture log;
    Node* root = LayoutLoader::getInstance().createNode("layouts/SampleScene.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dynamic_cast<SampleScene*>(root), nullptr);
    // One line for the missing reader; the node is still built, so the tap below lands but has no
    // callback to run.
    EXPECT_EQ(log.countContaining("SampleSceneReader"), 1);
    scene->addChild(root);
    ASSERT_TRUE(harness.tapNode("panel/btn_ok"));
    EXPECT_TRUE(SampleScene::calls.empty());
}

TEST_F(LayoutLoaderTest, BadFilesGiveNullAndALineNamingTheFileAndNode) {
    const std::string dir = harness.writableDir().path();
    engine::FileUtils::getInstance().setResourceRoots({dir});
    // The cases go from no file, through broken JSON and a missing root, to faults in a single
    // node. For those the log gives the path of names from the root, as in "top/volume" for a
    // child volume of top.
    const struct {
        const char* file;
        const char* content; // null: no file
        const char* logged;
    } cases[] = {
        {"missing.csb", nullptr, "missing.csb"},
        {"broken.csb", R"({"root": {"type": "node", )", "not valid JSON"},
        {"noroot.csb", R"([1, 2])", "\"root\""},
        {"unknown.csb",
         R"({"root": {"type": "node", "name": "top", "children": [{"type": "slider", "name": "volume"}]}})",
         "node \"top/volume\": unknown node type \"slider\""},
        {"badfield.csb",
         R"({"root": {"type": "node", "name": "top", "children": [{"type": "sprite", "name": "pic", "position": "10,20"}]}})",
         "node \"top/pic\": \"position\" must be a pair of numbers"},
        {"badcolour.csb",
         R"({"root": {"type": "colorLayer", "name": "shade", "backgroundColor": [0, 0, 300]}})",
         "node \"shade\": \"backgroundColor\" must be a colour"},
        {"badparticle.csb",
         R"({"root": {"type": "node", "name": "top", "children": [{"type": "particleSystem", "name": "fx", "file": "none.plist"}]}})",
         "node \"top/fx\" could not be built"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) {
            ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(c.content, dir + c.file));
        }
        // A new capture for each case, opened after the file is written, so lines of an earlier
        // case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(LayoutLoader::getInstance().createNode(c.file), nullptr);
        EXPECT_GE(log.countContaining(c.logged), 1) << (log.lines().empty() ? "no log" : log.lines().back());
        EXPECT_GE(log.countContaining(c.file), 1);
    }
}

TEST_F(LayoutLoaderTest, SampleLayoutRendersToAPngToLookAt) {
    registerReaders();
    Node* root = LayoutLoader::getInstance().createNode("layouts/SampleScene.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    harness.advance(1.0); // let the particles spread
    // The button is held down while the frame is saved, so the picture is taken in the pressed
    // state; only the size of the picture is checked.
    harness.press(harness.worldCenter(harness.findNode("panel/btn_ok")));
    const std::string out = (std::filesystem::temp_directory_path() / "quillmere-media-sample.png").string();
    ASSERT_TRUE(engine::FrameCapture::saveRunningScene(out));
    harness.release(harness.worldCenter(harness.findNode("panel/btn_ok")));
    const engine::Image image = engine::Image::loadFromFile(out);
    EXPECT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getHeight(), 1136);
}
