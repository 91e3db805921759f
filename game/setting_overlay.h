#pragma once

#include "app/cs_layer.h"

// The settings overlay parked in a game scene, until the settings screen takes its place:
// a plain cover that any touch or the back key closes, handing the game back its input
// and new images through GameScene::reload.
class SettingOverlay : public CSLayer {
  public:
    bool init() override;
    bool touchBegan(platform::Touch& touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override { keyBackClicked(); }

  private:
    void close();
};
