#pragma once

#include <string>

#include "platform/scene.h"

// A board of 64 squares and 32 pieces with a title: the benchmark's screen and the
// launcher's stand-in app. A tap marks the square under it; the back key ends the app.
namespace sdl_demo {

// Draws the twelve pieces (discs with a mark per kind) into one 6 x 2 sheet PNG of
// 64 px cells; false when it cannot be written.
bool writePieceSheet(const std::string& path);

class BoardLayer : public platform::Layer {
  public:
    explicit BoardLayer(const std::string& sheetPath);
    static platform::ScenePtr scene(const std::string& sheetPath);

    // Moves one piece a little, so every frame has something new to draw.
    void nudge(float t);

    bool touchBegan(platform::Touch& t) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

  private:
    float square_;
    platform::Vec2 origin_;
    platform::NodePtr marker_;
    platform::NodePtr title_;
    platform::NodePtr mover_;
};

}  // namespace sdl_demo
