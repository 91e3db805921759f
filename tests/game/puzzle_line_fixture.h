#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/fixtures/game_fixture.h"

// A puzzle on the game screen, opened from its record, and the marks it leaves.
class PuzzleLineTest : public GameScreenTest {
  protected:
    GameScene* open(ChessBoard record, const std::string& script = "") {
        setenv("FAKE_ENGINE_SCRIPT", script.c_str(), 1);
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene(record));
        Director::shared().tick(1.f / 60);
        return game();
    }
    GameScene* openPuzzle(const std::string& fen, const std::string& moves, int set = 1,
                          const std::string& script = "") {
        ChessBoard record;
        record.mode = 2;
        record.puzzleNo = 1;
        record.puzzleSet = set;
        record.fen = fen;
        record.solution = fen + " " + moves;
        return open(record, script);
    }
    // A move by two taps; a pawn reaching its last rank becomes a queen.
    void move(const std::string& uci) {
        tapSquare(uci.substr(0, 2).c_str());
        tapSquare(uci.substr(2, 2).c_str());
        if (uci.size() == 5) {
            ASSERT_EQ(uci[4], 'q') << uci;
            game()->changeCallBack(nullptr);
        }
    }
    std::string message(int tag) {
        Node* panel = game()->getChildByTag(tag);
        if (!panel) return "";
        for (auto& c : panel->children())
            if (auto* l = dynamic_cast<Label*>(c.get())) return l->string();
        return "";
    }
    std::vector<std::string> captions(int tag) { return panelCaptions(tag); }
    void press(int tag, const std::string& caption) { pressOnPanel(tag, caption); }
    // Whether the engine was asked to search, after a moment for it to read.
    bool engineSearched() {
        usleep(50000);
        return slurp(dir.file("echo.txt")).find("go ") != std::string::npos;
    }
    int done(int set) {
        return Preferences::shared().getInteger("mate" + std::to_string(set) + "done", 0);
    }
    bool ticked(int no, int set) {
        return Preferences::shared().getBool(
            "no" + std::to_string(no) + "mate" + std::to_string(set), false);
    }
    bool retried(int no, int set) {
        return Preferences::shared().getBool(
            "no" + std::to_string(no) + "mate" + std::to_string(set) + "retry", false);
    }
};
