#include "app/chess_app.h"

#include "app/loading_scene.h"
#include "app/prefs.h"
#include "engine/engine_helper.h"
#include "platform/director.h"
#include "platform/sound.h"

using namespace platform;

// However the app ends, what it stored is on disk and the engine is gone with it.
ChessApp::~ChessApp() {
    prefs::flush();
    EngineHelper::GetInstance()->shutdown();
    sound().shutdown();
}

bool ChessApp::didFinishLaunching() {
    auto& d = Director::shared();
    d.setAnimationInterval(1.0 / 60);
    d.runWithScene(LoadingScene::scene());
    return true;
}

void ChessApp::didEnterBackground() {
    Director::shared().stopAnimation();
    EngineHelper::GetInstance()->setCmd("stop");
    sound().pauseMusic();
}

void ChessApp::willEnterForeground() {
    Director::shared().startAnimation();
    if (prefs::music()) sound().resumeMusic();
}
