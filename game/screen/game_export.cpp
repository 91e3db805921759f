// The game as PGN, to a file of the games folder and to the clipboard, and the review of
// the game so far over the game screen.
#include <ctime>

#include "app/prefs.h"
#include "app/screens.h"
#include "app/strength.h"
#include "game/game_record.h"
#include "game/game_scene.h"
#include "platform/clipboard.h"
#include "platform/log.h"

using namespace platform;

namespace {
constexpr int kReviewZ = 2;  // over the game and its parked settings

// The engine as a player's name, with its level: "Engine 1200", or at full strength
// "Engine, depth 15".
std::string engineName(const strength::Level& level) {
    return level.isRated() ? "Engine " + std::to_string(level.rating)
                           : "Engine, depth " + std::to_string(level.stored);
}
}  // namespace

std::optional<chess::PgnGame> GameScene::pgnGame() const {
    if (!state_) return std::nullopt;
    gamerecord::GameFacts facts;
    facts.mode = setup_.mode;
    facts.puzzleNo = setup_.puzzleNo;
    facts.puzzleSet = setup_.puzzleSet;
    facts.startFen = state_->startFen();
    facts.moves = state_->coordMoves();
    facts.userWhite = playerWhite();
    facts.engineName = engineName(strength::levelOf(prefs::strength()));
    facts.result = state_->result() ? static_cast<int>(*state_->result()) : -1;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &facts.played);
    std::string why;
    auto game = gamerecord::pgnGame(facts, &why);
    if (!game) log("game record refused: %s", why.c_str());
    return game;
}

void GameScene::pgnCallBack(MenuItem*) {
    playEffect("button.wav");
    if (!state_ || !state_->allows(game::Control::Record)) return;
    const auto game = pgnGame();
    std::string why;
    const auto pgn = game ? chess::writePgn(*game, &why) : std::nullopt;
    if (!pgn) {
        setStatus(text("pgn_failed"));
        return;
    }
    // One file a game: saved again, it replaces its first file.
    if (pgnFile_.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        pgnFile_ = gamerecord::fileName(local);
    }
    const auto path = gamerecord::saveGame(pgnFile_, *pgn, &why);
    if (!path) log("game not saved: %s", why.c_str());
    const bool copied = clipboard().setText(*pgn);
    reloadTexts();
    std::string note = path ? text("pgn_saved") : text("pgn_failed");
    if (const size_t at = note.find("{file}"); at != std::string::npos)
        note.replace(at, 6, "games/" + pgnFile_);
    if (copied) note.append(" ").append(text("pgn_copied"));
    log("pgn %s", path ? path->c_str() : "not saved");
    setStatus(note);
}

void GameScene::reviewCallBack(MenuItem*) {
    playEffect("button.wav");
    if (!state_ || !state_->allows(game::Control::Record) || !parent()) return;
    const auto game = pgnGame();
    if (!game) return;
    auto review = screens::review(*game, whiteAtBottom_, [this] {
        setVisible(true);
        reload();
    });
    if (!review) return;
    stopClocks();
    unregisterTouch();
    setKeypadEnabled(false);
    // Hidden, its buttons take no touch through the review.
    setVisible(false);
    parent()->addChild(review, kReviewZ);
}
