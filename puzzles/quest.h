#pragma once

#include <memory>

#include "app/cs_layer.h"

// The puzzle menu: the four large sets with their progress, then the tactics list and
// the mate list.
class Quest : public CSLayer {
  public:
    // 0 the puzzle menu, 1 the mate list, 2 the tactics list, in a new scene with the
    // layer tagged by the number; any other number gives an empty scene.
    static platform::ScenePtr scene(int list);
    static std::shared_ptr<Quest> create();
    bool init() override;
    void addBg();
    void opinionShow();

    void mateCallBack(platform::MenuItem* sender);
    void backCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;

    static constexpr int kEntries = 6;
    static constexpr int kTacticsEntry = 5;
    static constexpr int kMatesEntry = 6;

  private:
    std::shared_ptr<platform::Menu> menu_;
};
