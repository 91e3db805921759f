/*
 * Runs the common CSLayer set-up, covers it with one opaque light grey layer, and leaves for Main
 * with a click sound.
 */
#include "app/empty_screen.h"

#include "app/main_menu.h"
#include "platform/director.h"

using namespace platform;

ScenePtr EmptyScreen::scene() { return sceneWith(createScreen<EmptyScreen>()); }

bool EmptyScreen::init() {
    if (!CSLayer::init()) return false;
    addChild(LayerColor::create({236, 232, 232, 255}));
    return true;
}

void EmptyScreen::keyBackClicked() {
    playEffect("button.wav");
    Director::shared().replaceScene(Main::scene());
}
