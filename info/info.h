#pragma once

#include "app/cs_layer.h"

// The information screen: the "info" and "devinfo" texts in one vertically scrolling
// area under the top bar, opening on the first lines; home and back return to the main
// menu.
class Info : public CSLayer {
  public:
    static platform::ScenePtr scene();
    static std::shared_ptr<Info> create();
    bool init() override;
    void addBg();
    void opinionShow();
    void addScoll();

    void backCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;

    static constexpr int kMenuTag = 1;
    static constexpr int kScrollTag = 100;
};
