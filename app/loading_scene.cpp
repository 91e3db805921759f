/*
 * Does the slow preparation while the splash is being set up, then lets a timed action on the
 * layer move on to the main menu. init loads the sprite sheet and sounds and starts the engine
 * before it adds the images; loadFinished later starts the music and replaces the scene.
 */
#include "app/loading_scene.h"

#include "app/main_menu.h"
#include "app/prefs.h"
#include "engine/engine_helper.h"
#include "platform/action.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sound.h"

using namespace platform;

ScenePtr LoadingScene::scene() { return sceneWith(create()); }

std::shared_ptr<LoadingScene> LoadingScene::create() { return createScreen<LoadingScene>(); }

bool LoadingScene::init() {
    if (!CSLayer::init()) return false;
    // CSLayer::init has to come first, as it sets the suffix that picks the sheet.
    initSpriteFrames();
    initAudio();
    EngineHelper::GetInstance()->init();
    float W = winSize.width, H = winSize.height;
    addChild(drawImage("background.jpeg", {{W / 2, H / 2}, {W, H}}, false), 1);
    auto logo = drawImage("Mainlogo.png", {{W / 2, H / 2}, {1.3f * W, 0}}, false);
    // A height of 0 gave the logo imageScale vertically; copying the horizontal scale restores its
    // proportions.
    logo->setScaleY(logo->scaleX());
    addChild(logo, 1);
    runAction(sequence(delayTime(kSplashSeconds), callFunc([this] { loadFinished(); })));
    return true;
}

void LoadingScene::initSpriteFrames() {
    SpriteFrameCache::shared().addSpriteFramesWithFile("chess1" + resSuffix + ".plist");
    if (resSuffix == "-hd") log("rightpicture");
}

void LoadingScene::initAudio() {
    auto& res = Resources::shared();
    for (const char* name : {"button.wav", "win.wav", "fail.wav", "move.mp3", "game_start.mp3",
                             "waterout.wav", "magic.wav"})
        sound().preloadEffect(res.fullPath(name));
    sound().preloadMusic(res.fullPath("magic.wav"));
}

void LoadingScene::loadFinished() {
    sound().playMusic(Resources::shared().fullPath("musicbg.mp3"), true);
    // The track is started even when music is off and then paused, so that the music switch has
    // something to resume.
    if (!prefs::music()) sound().pauseMusic();
    Director::shared().replaceScene(Main::scene());
}
