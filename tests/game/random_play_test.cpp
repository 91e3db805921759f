// Random play: seeded sequences of user actions (taps and drags on random and on legal
// squares, every button, both keys, the settings, the colour panel, promotions, leaving and
// coming back) against engine answers that come legal, late, never, illegal, as floods or
// as binary. After every step the game's invariants hold. A failing sequence prints itself
// as a script the desktop app can replay (`--script`; its engine answers as it will).
//
// RANDOM_PLAY_SEED, RANDOM_PLAY_SEQUENCES and RANDOM_PLAY_STEPS choose a longer run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "chess/position.h"
#include "platform/log.h"
#include "tests/fixtures/game_fixture.h"

namespace {

// Only an unset variable gives the fallback. Text that is not a number, the empty text included,
// becomes 0 through atoi, and 0 sequences or steps play nothing.
int envOr(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

// run() plays the sequences: open() brings up the game screen, oneStep() does one action that
// suits the game's phase, and broken() and clocksBroken() check the result. The actions also go
// into `script` as they happen, so a failure can print the way that led to it.
class RandomPlay : public GameScreenTest {
  protected:
    // The base class comes first, since `dir` is used below. The variable is in place before
    // open() initialises the engine helper, and the last argument makes it replace a value that is
    // already set.
    void SetUp() override {
        GameScreenTest::SetUp();
        setLogSink([](const std::string&) {});
        answerFile = dir.file("answer.txt");
        setenv("FAKE_ENGINE_SCRIPT", ("relay " + answerFile).c_str(), 1);
        Preferences::shared().setInteger("diffcult", 3);
    }
    void TearDown() override {
        setLogSink({});
        GameScreenTest::TearDown();
    }

    // The engine's next answer, taken by the fake engine once it has been asked.
    void answer(const std::string& reply) {
        // Written beside the real name and then renamed, so a reader finds either no answer or a
        // whole one. The stream is a temporary that closes at the end of its statement, which puts
        // the text in the file before the rename.
        const std::string tmp = answerFile + ".tmp";
        std::ofstream(tmp) << reply;
        std::rename(tmp.c_str(), answerFile.c_str());
    }
    void open() {
        // An answer left over from the last game would otherwise be taken for the first search of
        // this one.
        std::remove(answerFile.c_str());
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene());
        Director::shared().tick(1.f / 60);
        // Past the splash to the main menu's first entry, on the 480 x 800 window.
        script.push_back(script.empty() ? "wait 2" : "wait 0.5");
        // These taps are for the script alone: the test puts the game screen up directly, while a
        // replay has to walk through the menu.
        script.push_back("tap 240 520");
        script.push_back("wait 0.5");
    }
    // The script holds whole pixels, cut and not rounded: a tap at 71.9 is written as 71.
    void tapAt(Vec2 p) {
        tap(p);
        Director::shared().tick(1.f / 60);
        script.push_back("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                         std::to_string(static_cast<int>(p.y)));
    }
    // Game time moves in steps of 0.1 s with a short real sleep before each, in which the engine
    // can work. A wait of 1.5 s takes about 45 ms with the fake engine and about 0.3 s with the
    // real one.
    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            usleep(realEngine ? 20000 : 3000);
            step(0.1f);
        }
        script.push_back("wait " + std::to_string(seconds));
    }
    // Null for a missing menu or an index past its end. The callers then do nothing in that step.
    Node* button(Menu* menu, size_t i) {
        return menu && i < menu->children().size() ? menu->children()[i].get() : nullptr;
    }
    // Goes by child order: the first menu that is not the step menu.
    Menu* topMenu() {
        for (auto& c : game()->children())
            if (auto* m = dynamic_cast<Menu*>(c.get()); m && m != game()->stepMenu()) return m;
        return nullptr;
    }
    // The tag alone is not enough: a node that carries it without being a Menu is passed over.
    Node* promotionMenu() {
        for (auto& c : game()->children())
            if (c->tag() == GameScene::kPromotionTag && dynamic_cast<Menu*>(c.get()))
                return c.get();
        return nullptr;
    }

    // One engine answer for the position the game is in, of a random kind.
    std::string engineAnswer(std::mt19937& rng) {
        // The doubled backslash puts a backslash and an "n" in the file, not a line break, so the
        // whole answer stays on one line.
        const std::string printout = "\\nCheckers:\\nLegal moves: a7a6\\n";
        const std::vector<game::CoordMove> legal = game()->state().legalMoves();
        // Drawn from the moves legal now, so it fits only the position in which the answer is
        // asked for.
        const std::string move =
            legal.empty() ? "(none)" : game::coordText(legal[rng() % legal.size()]);
        // Of ten equally likely kinds, seven carry a move from the legal list: the flood, the one
        // with a ponder move and the five of the default. The other three give an illegal move, no
        // move, or no "bestmove" at all.
        switch (rng() % 10) {
            case 0:
                return printout + "bestmove a1a1 ponder (none)\\n";  // illegal
            case 1:
                return printout + "bestmove (none) ponder (none)\\n";
            case 2:
                // 100,000 characters come before the part that matters, and the move at the end is
                // still a good one.
                return std::string(100 * 1000, 'x') + printout + "bestmove " + move +
                       " ponder (none)\\n";
            case 3:
                return "\x01\x02\xff\xfe binary\\n";
            case 4:
                return printout + "bestmove " + move + " ponder e2e4\\n";
            default:
                return printout + "bestmove " + move + " ponder (none)\\n";
        }
    }

    // What must hold after every step; the reason when it does not.
    std::string broken() {
        // Away from the game screen there is nothing to check. run() compares the stored game when
        // it opens the screen again.
        GameScene* g = game();
        if (!g) return {};
        if (!g->hasGame()) return "no game";
        const game::GameState& s = g->state();
        if (std::string why = s.brokenInvariant(); !why.empty()) return why;
        // The stored game is compared only when the user is to move and a move has been made. In
        // the other phases the store and the board may differ for a while.
        if (s.phase() == game::Phase::UserToMove && !s.records().empty()) {
            if (stored("save") != s.fen()) return "stored " + stored("save") + " not " + s.fen();
            if (stored("showsave") != g->moveListText()) return "stored move list differs";
        }
        // Every position sent to the engine is legal, with every move after it.
        const std::string sent = slurp(dir.file("echo.txt"));
        // Starts at the last command already checked, so that the growing file is not replayed
        // from its beginning after every step.
        for (size_t at = sent.find("position fen ", checkedTo); at != std::string::npos;
             at = sent.find("position fen ", at + 1)) {
            const size_t end = sent.find('\n', at);
            // A command without its line end may still be in the middle of being written.
            // `checkedTo` stays before it, and the next call reads it whole.
            if (end == std::string::npos) break;
            checkedTo = end;
            // 13 is the length of "position fen ", which leaves the position followed by " moves"
            // and the list.
            const std::string line = sent.substr(at + 13, end - at - 13);
            const size_t moves = line.find(" moves");
            chess::Position pos;
            if (moves == std::string::npos || !pos.setFen(line.substr(0, moves)))
                return "sent " + line;
            std::istringstream in(line.substr(moves + 6));
            for (std::string m; in >> m;) {
                // Each move is read in the position left by the ones before it, so one illegal
                // move is found at its own place in the list.
                const chess::Move legal = pos.parseMove(m);
                if (legal == chess::MOVE_NONE) return "sent illegal " + m + " in " + line;
                pos.makeMove(legal);
            }
        }
        return {};
    }

    // A clock runs only for the side to move while the game is in play.
    std::string clocksBroken() {
        GameScene* g = game();
        if (!g || !g->hasGame() || g->state().phase() != game::Phase::UserToMove) return {};
        const std::string w = labelText(GameScene::kWhiteClockTag);
        const std::string b = labelText(GameScene::kBlackClockTag);
        const bool white = g->whiteToMove();
        // More than a full second, so the text of a running clock must have changed. The time
        // really passes in the game, which is why the script gets it too.
        step(1.1f);
        script.push_back("wait 1.1");
        // The phase may have changed during that second, and then the two readings cannot be
        // compared.
        if (!game() || game()->state().phase() != game::Phase::UserToMove) return {};
        const bool wMoved = labelText(GameScene::kWhiteClockTag) != w;
        const bool bMoved = labelText(GameScene::kBlackClockTag) != b;
        // Exactly one clock may move: with White to move, White's text has to change and Black's
        // has to stay.
        if (wMoved != white || bMoved != !white)
            return std::string("clocks: white ") + (wMoved ? "ran" : "stood") + ", black " +
                   (bMoved ? "ran" : "stood") + " with " + (white ? "white" : "black") + " to move";
        return {};
    }

    // Needs the game screen to be up; run() reopens it first when the last step left it. One call
    // does one action, and its kind follows from the phase before the action.
    void oneStep(std::mt19937& rng) {
        GameScene* g = game();
        const game::Phase phase = g->state().phase();
        if (phase == game::Phase::EngineThinking || phase == game::Phase::HintSearching) {
            // One search in eight gets no answer. Half of these are left with the back key, the
            // others are sat out for 15 s of game time.
            if (rng() % 8 == 0) {
                // Never answered: the user leaves, or waits for the restart.
                if (rng() % 2) {
                    Director::shared().handleBackKey();
                    Director::shared().tick(1.f / 60);
                    script.push_back("key back");
                } else {
                    wait(15);
                }
                return;
            }
            const size_t before = g->state().records().size();
            // The real engine finds its own move and needs only time: 4.5 s of game time for a
            // hint are about 0.9 s of real time. The fake needs an answer in its file before the
            // wait begins.
            if (realEngine)
                wait(phase == game::Phase::HintSearching ? 4.5f : 1.5f);
            else
                answer(engineAnswer(rng));
            if (!realEngine) wait(phase == game::Phase::HintSearching ? 0.6f : 1.5f);
            // More records than before mean that the answer was played. The screen may be gone by
            // now, so it is looked up again.
            if (game() && game()->state().records().size() > before) ++engineMoves;
            return;
        }
        if (phase == game::Phase::PromotionPending) {
            // Three times in four one of the four pieces is chosen. Otherwise control falls
            // through to the general actions below, which then meet an open promotion.
            if (Node* menu = promotionMenu(); menu && rng() % 4 != 0) {
                tapAt(menu->children()[rng() % 4]->position());
                return;
            }
        }
        if (phase == game::Phase::ChoosingColour) {
            Node* picture = g->getChildByTag(GameScene::kColourPanelTag)
                                ->getChildByTag(GameScene::kColourPictureTag);
            Node* buttons = picture->children().back().get();
            const unsigned pick = rng() % 4;
            // Half of the picks take one of the two buttons, the other half tap a1 instead. The
            // buttons' positions are relative to their menu, so they are turned into screen
            // coordinates first.
            if (pick < 2)
                tapAt(buttons->convertToWorldSpace(buttons->children()[pick]->position()));
            else
                tapAt(at("a1"));
            return;
        }
        // The ranges are shares in a hundred: 45 for a legal move, 10 for a random square, 5 for a
        // drag, 20 for the step menu, 6 for a new game, 6 for the keys, 4 for a pause and 4 for
        // home.
        const unsigned what = rng() % 100;
        const std::vector<game::CoordMove> legal = g->state().legalMoves();
        // When the user is not to move or has no legal move, these 45 fall into the next branch,
        // so a random square is tapped in 55 cases of a hundred.
        if (what < 45 && g->state().userToMove() && !legal.empty()) {
            const game::CoordMove m = legal[rng() % legal.size()];
            tapAt(g->squarePos().at(m.from));
            tapAt(g->squarePos().at(m.to));
        } else if (what < 55) {
            const game::Square sq{static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 8) + 1};
            tapAt(g->squarePos().at(sq));
        } else if (what < 60) {
            auto& td = Director::shared().touchDispatcher();
            const Vec2 a =
                g->squarePos().at(static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 8) + 1);
            const Vec2 b =
                g->squarePos().at(static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 8) + 1);
            // The whole drag happens without a frame in between, and both ends may be the same
            // square. The 0.2 at the end of the script line is only for the replay.
            td.touchBegan(1, a);
            td.touchMoved(1, b);
            td.touchEnded(1, b);
            script.push_back("drag " + std::to_string(static_cast<int>(a.x)) + " " +
                             std::to_string(static_cast<int>(a.y)) + " " +
                             std::to_string(static_cast<int>(b.x)) + " " +
                             std::to_string(static_cast<int>(b.y)) + " 0.2");
        } else if (what < 80) {
            if (Node* b = button(g->stepMenu(), rng() % 4)) tapAt(b->position());
        } else if (what < 86) {
            if (Node* b = button(topMenu(), 1)) tapAt(b->position());  // new game
        } else if (what < 92) {
            // The back key follows the menu key at once, with no frame between them.
            Director::shared().handleMenuKey();
            script.push_back("key menu");
            Director::shared().handleBackKey();
            script.push_back("key back");
        } else if (what < 96) {
            wait(0.5f);
        } else {
            if (Node* b = button(topMenu(), 0)) tapAt(b->position());  // home
        }
    }

    std::string answerFile;
    // Emptied for each sequence before open(), which writes the longer first wait only when it
    // finds the script empty.
    std::vector<std::string> script;
    // Kept from one sequence to the next, which holds as long as the file of sent commands only
    // grows.
    size_t checkedTo = 0;
    int engineMoves = 0;  // engine moves played, for the run's report
    // Must be set before run(): it decides how long wait() sleeps and whether oneStep() writes
    // answers.
    bool realEngine = false;

    void run(int seed, int sequences, int steps);
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

void RandomPlay::run(int seed, int sequences, int steps) {
    int stepsRun = 0;
    for (int seq = 0; seq < sequences; ++seq) {
        // Every sequence has its own generator, so it does not depend on how many numbers the
        // earlier ones drew. Seed 1 and sequence 2 give 100005.
        std::mt19937 rng(static_cast<unsigned>(seed * 100003 + seq));
        // One of 0, 1 and 2. With 0 the stored game is resumed, which is the case compared further
        // down.
        const int startColour = static_cast<int>(rng() % 3);
        Preferences::shared().setInteger("startcolor", startColour);
        Preferences::shared().setString("save", kStart);
        Preferences::shared().setString("showsave", "");
        script.clear();
        open();
        for (int i = 0; i < steps; ++i, ++stepsRun) {
            if (!game()) {
                // Left for the main menu: the stored game resumes as it was stored.
                const std::string save = stored("save"), list = stored("showsave");
                // Read before open(), as are the stored texts, because opening the screen may
                // change them. With another value than 0 there is no resumed game to compare.
                const bool resume = Preferences::shared().getInteger("startcolor", 0) == 0;
                open();
                if (resume && game()->hasGame() && game()->state().fen() != save) {
                    ADD_FAILURE() << "seed " << seed << " sequence " << seq << ": resumed "
                                  << game()->state().fen() << " not " << save << "\n"
                                  << joined(script);
                    // The first failure ends the whole run, so that one script is printed and not
                    // one for each later step.
                    return;
                }
                if (resume && game()->moveListText() != list) {
                    ADD_FAILURE() << "seed " << seed << " sequence " << seq
                                  << ": resumed another move list\n"
                                  << joined(script);
                    return;
                }
            }
            oneStep(rng);
            std::string why = broken();
            // Every fifth step, beginning with the first, and only if nothing else is broken,
            // since this check itself lets 1.1 s pass.
            if (why.empty() && i % 5 == 0) why = clocksBroken();
            if (!why.empty()) {
                ADD_FAILURE() << "seed " << seed << " sequence " << seq << " step " << i << ": "
                              << why << "\nscript (from stored \"startcolor\" " << startColour
                              << ", the engine answering as it will):\n"
                              << joined(script);
                return;
            }
        }
    }
    std::printf("random play: %d sequences, %d steps, %d engine moves played\n", sequences,
                stepsRun, engineMoves);
}

TEST_F(RandomPlay, TheGameKeepsItsInvariantsWhateverTheUserAndTheEngineDo) {
    // Without the variables this makes 6 sequences of 25 steps, 150 in all.
    run(envOr("RANDOM_PLAY_SEED", 1), envOr("RANDOM_PLAY_SEQUENCES", 6),
        envOr("RANDOM_PLAY_STEPS", 25));
}

// The same against the real engine at a shallow depth, in place of the fake's answers.
TEST_F(RandomPlay, WithTheRealEngine) {
    realEngine = true;
    Preferences::shared().setInteger("diffcult", 3);
    const std::string engineFile = dir.file("files/engine.exe");
    // The name has to be free, because create_symlink fails on one that exists.
    std::filesystem::remove(engineFile);
    std::filesystem::create_symlink(std::string(CHESS_BIN_DIR) + "/engine.exe", engineFile);
    // SetUp has set it for the fake engine, and it has to go before run() opens the first game.
    unsetenv("FAKE_ENGINE_SCRIPT");
    // The number of sequences has a variable of its own, 2 by default, while the seed and the
    // steps are shared with the test above.
    run(envOr("RANDOM_PLAY_SEED", 1), envOr("RANDOM_PLAY_REAL_SEQUENCES", 2),
        envOr("RANDOM_PLAY_STEPS", 25));
}
