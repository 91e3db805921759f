// The factories of app/screens.h bound to the screens: the one place that knows them all.
#include "app/screens.h"

#include <utility>

#include "app/main_menu.h"
#include "editor/edit_board.h"
#include "game/game_scene.h"
#include "puzzles/choose_scene.h"
#include "review/review.h"
#include "settings/setting.h"

namespace screens {

platform::ScenePtr mainMenu() { return Main::scene(); }
platform::ScenePtr game(const ChessBoard& setup) { return GameScene::scene(setup); }
// The two numbers are first turned into a full setup record, so the game screen starts a puzzle by
// the same route as game().
platform::ScenePtr puzzle(int puzzleNo, int set) {
    return GameScene::scene(ChooseScene::GetAnswer(puzzleNo, set));
}
platform::ScenePtr chooser(int set) { return ChooseScene::scene(set); }
platform::ScenePtr editor() { return EditBoard::scene(); }
// The conversion to the base pointer needs Setting's full definition, which is why its header is
// included here.
std::shared_ptr<SettingOverlay> settingsOverlay(const ChessBoard& setup) {
    return Setting::create(setup);
}
// The callback is taken by value and moved on, so the caller keeps no tie to it.
std::shared_ptr<CSLayer> review(const chess::PgnGame& game, bool whiteAtBottom,
                                std::function<void()> onClose) {
    return Review::create(game, whiteAtBottom, std::move(onClose));
}

}  // namespace screens
