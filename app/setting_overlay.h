// The settings as a game screen's overlay, as the game sees it: built parked off screen
// with touch and keys off, slid over the game by present(), parked again when it closes.
#pragma once

#include "app/cs_layer.h"
#include "platform/geometry.h"

// What the settings overlay hands control back to when it closes: the game layer, the
// child of the overlay's scene with tag SettingOverlay::kGameLayerTag.
class SettingHost {
  public:
    virtual ~SettingHost() = default;
    // Redraws the board and pieces with the stored image sets and takes the touch and
    // key input back.
    virtual void reload() = 0;
};

class SettingOverlay : public CSLayer {
  public:
    // Moves it over the game with touch and keys on and hides the game layer under it.
    virtual void present() = 0;

    static constexpr int kGameLayerTag = 1;
    static constexpr int kOverlayTag = 115;  // the overlay in the game's scene
    static constexpr platform::Vec2 kParked{3000, 3000};
};
