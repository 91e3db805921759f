#pragma once

#include "app/cs_layer.h"

// The main menu: play, puzzles, editor, settings, and the information button.
class Main : public CSLayer {
  public:
    static platform::ScenePtr scene();
    static std::shared_ptr<Main> create();
    bool init() override;
    void addBg();
    void opinionShow();

    void complayCallBack(platform::MenuItem* sender);
    void chooseCallBack(platform::MenuItem* sender);
    void editplayCallBack(platform::MenuItem* sender);
    void settingCallBack(platform::MenuItem* sender);
    void infoCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    static constexpr int kMenuTag = 1;

  private:
    // Every entry clicks, then replaces the running scene.
    void open(platform::ScenePtr scene);
};
