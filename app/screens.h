// How one screen opens another. A screen's library links the shell and plain logic but no
// other screen: it asks these factories, which the top of the app binds to the screens
// (app/screens.cpp) and a test of one screen to stand-ins.
#pragma once

#include <functional>
#include <memory>

#include "app/chess_board.h"
#include "platform/scene.h"

class CSLayer;
class SettingOverlay;
namespace chess {
struct PgnGame;
}

namespace screens {

// Each a new scene holding the screen.
platform::ScenePtr mainMenu();
platform::ScenePtr game(const ChessBoard& setup);  // a puzzle or an edited position
platform::ScenePtr puzzle(int puzzleNo, int set);  // the game on a puzzle of a set
platform::ScenePtr chooser(int set);               // the puzzles of one set
platform::ScenePtr editor();
// The overlay of a game with `setup`; nothing when it failed to initialise.
std::shared_ptr<SettingOverlay> settingsOverlay(const ChessBoard& setup);
// The review of a game the rules accept, over the screen that opens it, which `onClose`
// hands back to; nothing when it failed to initialise.
std::shared_ptr<CSLayer> review(const chess::PgnGame& game, bool whiteAtBottom,
                                std::function<void()> onClose);

}  // namespace screens
