#pragma once

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

// How long one screen fades through black into the next.
inline constexpr float kScreenFadeSeconds = 0.5f;

// Builds a screen's scene from its layout file: registers the screen's
// reader (again on every call, which changes nothing), loads the file and
// adds the root as the scene's only child when it is of the screen's class;
// beforeAdding sees the screen first. A missing or broken file, or a root of
// another class, leaves the scene empty, with a log line naming the file.
template <class Screen, class Reader>
engine::Scene* createScreenScene(const std::string& readerName, const std::string& layoutPath,
                                 const std::function<void(Screen*)>& beforeAdding = {}) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto& loader = engine::LayoutLoader::getInstance();
    loader.registerReader(readerName, &Reader::getInstance);
    auto* screen = dynamic_cast<Screen*>(loader.createNode(layoutPath));
    if (!screen) {
        constexpr const char* kTag = "scene";
        engine::Log::error(kTag, "\"" + layoutPath + "\" gave no screen for " + readerName +
                                     "; the scene stays empty");
        return scene;
    }
    if (beforeAdding) beforeAdding(screen);
    scene->addChild(screen);
    return scene;
}
