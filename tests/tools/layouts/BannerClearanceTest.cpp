// The host may show its banner along the bottom of the screen, 50 of the
// phone's 320 units across (100 design units high), and the banner takes the
// taps that land on it: no button of any screen or layer may lie under it.
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/GameHarness.h"
#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kBannerHeight = 100.0f;

std::vector<std::string> layoutFiles() {
    const std::filesystem::path root = sourcePath("build/resources");
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (entry.path().extension() == ".csb")
            files.push_back(entry.path().lexically_relative(root).string());
    }
    return files;
}

void collectButtons(engine::Node* node, std::vector<engine::ui::Button*>& buttons) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) buttons.push_back(button);
    for (engine::Node* child : node->getChildren()) collectButtons(child, buttons);
}

} // namespace

TEST(BannerClearance, NoButtonOfAnyLayoutLiesWhereTheBannerMayBe) {
    GameHarness game;
    const std::vector<std::string> files = layoutFiles();
    ASSERT_GT(files.size(), 20u) << "the generated layouts were not found";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        engine::Scene* scene = engine::Scene::create();
        game.runScene(scene);
        engine::Node* root = engine::LayoutLoader::getInstance().createNode(file);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        std::vector<engine::ui::Button*> buttons;
        collectButtons(root, buttons);
        for (engine::ui::Button* button : buttons) {
            if (!button->isVisible()) continue;
            const engine::Size size = button->getContentSize();
            const engine::Rect box =
                button->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
            EXPECT_GE(box.getMinY(), kBannerHeight)
                << button->getName() << " reaches down to " << box.getMinY();
        }
    }
}
