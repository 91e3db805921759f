#pragma once

#include "app/cs_layer.h"

// Stands in for a screen that is not built yet: a plain background that the back
// key leaves for the main menu.
class EmptyScreen : public CSLayer {
  public:
    static platform::ScenePtr scene();
    bool init() override;
    void keyBackClicked() override;
};
