/*
 * Builds the scene the layer tests share: a button of 640 by 1136 centred at (320, 568), so that a
 * tap an overlay lets through anywhere on the screen adds to belowClicks_.
 */
#include "LayerTest.h"

#include "game/app/AppInfo.h"

LayerTest::LayerTest() : ScreenTest("movie_warmup=0;interstitial_warmup=0") {
    // Every rectangle served by AdMob, which the host logs.
    AppInfo::getInstance().rectangleAdIds = {kAdNetworkAdMob};
    AppInfo::getInstance().trapRectangleAdIds = {kAdNetworkAdMob};
    scene_ = engine::Scene::create();
    below_ = engine::ui::Button::create("Common/images/dialog/btn_ok.png");
    below_->setContentSize(engine::Size(640, 1136));
    below_->setPosition(320, 568);
    below_->addClickEventListener([this](engine::Ref*) { ++belowClicks_; });
    scene_->addChild(below_);
    game_.runScene(scene_);
}
