/*
 * Builds the main menu and turns each choice into a scene change. Initialisation lays down the
 * background, then a table-driven column of icons and labels whose callbacks build the next screen
 * and pass it to one shared function that clicks and replaces the scene. The back key ends the app
 * instead, and the menu key acts as the settings entry.
 */
#include "app/main_menu.h"

#include "app/chess_board.h"
#include "editor/edit_board.h"
#include "engine/engine_helper.h"
#include "game/game_scene.h"
#include "info/info.h"
#include "platform/director.h"
#include "puzzles/quest.h"
#include "settings/setting.h"

using namespace platform;

ScenePtr Main::scene() { return sceneWith(create()); }

std::shared_ptr<Main> Main::create() { return createScreen<Main>(); }

bool Main::init() {
    setTouchEnabled(true);
    // The base set-up has to succeed before anything is drawn, because the drawing below reads the
    // window size, scales and texts.
    if (!CSLayer::init()) return false;
    addBg();
    opinionShow();
    return true;
}

void Main::addBg() {
    float W = winSize.width, H = winSize.height;
    // The height is stretched to the window, while the width of 0 leaves that side to the image
    // scale.
    addChild(drawImage("main_bg.png", {{W / 2, H / 2}, {0, H}}, true), 0);
    addChild(drawImage("title.png", {{0.5f * W, 0.85f * H}, {0, 0}}, true), 0);
}

void Main::opinionShow() {
    float W = winSize.width, H = winSize.height;
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    addChild(menu, 1, kMenuTag);
    struct Row {
        const char* icon;
        float y;
        const char* key;
        void (Main::*handler)(MenuItem*);
    };
    const Row rows[] = {{"ng_btn.png", 0.65f, "maintitle1", &Main::complayCallBack},
                        {"tt_btn.png", 0.55f, "maintitle2", &Main::chooseCallBack},
                        {"eb_btn.png", 0.45f, "maintitle3", &Main::editplayCallBack},
                        {"set_btn.png", 0.35f, "maintitle4", &Main::settingCallBack}};
    for (const Row& row : rows) {
        float y = row.y * H;
        addChild(drawImage(row.icon, {{0.2f * W, y}, {0, 0}}, true), 0);
        // The handler is copied into the lambda because the rows are gone by the time an entry is
        // tapped.
        auto entry = drawMenuItemLabel(text(row.key), "Georgia-BoldItalic",
                                       [this, h = row.handler](MenuItem* m) { (this->*h)(m); },
                                       {{0.28f * W, y}, {0, 0}});
        // Anchored at the left edge, so labels of different lengths start on one vertical line.
        entry->setAnchorPoint({0, 0.5f});
        menu->addChild(entry);
    }
    // With scales 1 and 2 this is 40, putting the button's centre 40 in from the right and bottom
    // edges.
    float corner = 20 * imageScale * resScale;
    menu->addChild(drawMenuItemSprite(
        "e.png", "e.png", [this](MenuItem* m) { infoCallBack(m); }, {{W - corner, corner}, {0, 0}},
        true));
}

void Main::open(ScenePtr scene) {
    playEffect("button.wav");
    Director::shared().replaceScene(std::move(scene));
}

void Main::complayCallBack(MenuItem*) { open(GameScene::scene()); }
void Main::chooseCallBack(MenuItem*) { open(Quest::scene(0)); }
void Main::editplayCallBack(MenuItem*) { open(EditBoard::scene()); }
// The sender is ignored, which lets the menu key call this with null.
void Main::settingCallBack(MenuItem*) {
    ChessBoard settingsOnly;
    settingsOnly.mode = 0;
    open(Setting::scene(settingsOnly));
}
void Main::infoCallBack(MenuItem*) { open(Info::scene()); }

// The engine is shut down before the director ends; ChessApp's destructor makes the same call, so
// shutdown must bear being repeated.
void Main::keyBackClicked() {
    EngineHelper::GetInstance()->shutdown();
    Director::shared().end();
}

void Main::keyMenuClicked() { settingCallBack(nullptr); }
