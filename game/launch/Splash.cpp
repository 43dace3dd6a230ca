#include "game/launch/Splash.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/FontResolver.h"
#include "game/app/AppInfo.h"
#include "game/data/StageManager.h"
#include "game/launch/AppDelegate.h"
#include "game/scenes/TopScene.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"
#include "game/util/Utility.h"

#include <new>

engine::Scene* Splash::createScene() {
    engine::Scene* scene = engine::Scene::create();
    Splash* layer = create();
    if (scene && layer) {
        layer->setName("main_layer");
        scene->addChild(layer);
    }
    return scene;
}

Splash* Splash::create() {
    return engine::autoreleased(new (std::nothrow) Splash(), [](Splash& layer) { return layer.init(); });
}

bool Splash::init() {
    if (!engine::Layer::init()) return false;
    // While the download runs, and while the splash picture is decoded here,
    // the fonts the screens name are looked for and the top screen's
    // pictures are decoded, on threads of their own. Those threads start
    // before the download's: a thread cannot start while another loads a
    // library (for an https address the download's worker first loads its
    // transfer library).
    engine::FontResolver::getInstance().lookAhead({Utility::kFukidashiFont, Utility::kCustomFont});
    TopScene::preloadPictures();
    const std::string applicationKey = Localize::getString(TextResourceKeys::kAppKey);
    AppInfo::getInstance().initialize(applicationKey, [] { onConfigurationLoaded(); });
    if (engine::Sprite* image = engine::Sprite::create("Common/images/splash.png")) {
        const engine::Size size = getContentSize();
        image->setPosition(size.width / 2, size.height / 2);
        addChild(image);
    }
    return true;
}

void Splash::onConfigurationLoaded() {
    StageManager::getInstance().loadAllVolumes();
    const auto* application = dynamic_cast<AppDelegate*>(engine::Application::getInstance());
    if (application && application->getOpening()) {
        application->getOpening()();
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, TopScene::createScene(), engine::Color3B::black()));
}
