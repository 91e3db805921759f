/*
 * Closing destroys nothing itself: the layer moves back to its parked position and then looks for
 * the game layer among its parent's children.
 */
#include "game/setting_overlay.h"

#include "game/game_scene.h"

using namespace platform;

bool SettingOverlay::init() {
    if (!CSLayer::init()) return false;
    addChild(LayerColor::create({236, 232, 232, 255}));
    return true;
}

bool SettingOverlay::touchBegan(Touch&) {
    close();
    return true;
}

void SettingOverlay::keyBackClicked() { close(); }

void SettingOverlay::close() {
    playEffect("button.wav");
    setPosition(GameScene::kParkedAt);
    // Without a parent, or a GameScene under that tag, closing ends with the move.
    if (Node* scene = parent())
        if (auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag)))
            game->reload();
}
