#include "game/app/Splash.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/FontResolver.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppInfo.h"
#include "game/data/StageManager.h"
#include "game/scenes/TopScene.h"
#include "game/util/Localize.h"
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
    if (engine::Sprite* image = engine::Sprite::create("Common/images/splash.png")) {
        const engine::Size size = getContentSize();
        image->setPosition(size.width / 2, size.height / 2);
        addChild(image);
    }
    const std::string applicationKey = Localize::getString("app_key");
    AppInfo::getInstance().initialize(applicationKey, [] { onConfigurationLoaded(); });
    // While the download runs, the fonts the screens name are looked for (on
    // a thread) and the top screen's pictures are decoded once the splash has
    // been drawn: the first frame schedules the decoding, which a timer made
    // during a frame's update waits for the next frame to do.
    engine::FontResolver::getInstance().lookAhead({Utility::kFukidashiFont, Utility::kCustomFont});
    scheduleOnce([this](float) { scheduleOnce([](float) { TopScene::preloadPictures(); }, 0.0f, "preload"); },
                 0.0f, "after_first_frame");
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
