// A game played from a puzzle judged against the puzzle's line, without a screen: the key, a
// mate as fast, the line's defence, a wrong move at each place, play on after the solution,
// how the solution is shown, and lines the rules refuse. The lines are puzzles of the sets.
#include "game/state/puzzle_play.h"

#include <gtest/gtest.h>

#include "chess/movegen.h"
#include "chess/outcome.h"
#include "game/state/game_state.h"

namespace {

using game::GameState;
using game::Phase;
using game::PuzzleStanding;
using State = PuzzleStanding::State;

// Mate in 1 No. 1: Qg7#; Bc7 (b8c7) is a wrong try.
const char* const kMateInOne = "1B3Q2/5p1k/4bKp1/6P1/n3p3/4P3/5P2/8 w - - 16 70 f8g7";
// Mate in 3: 1...Qxb8 2.h6 e4 3.Kh3 Qh2#, where 2...Qb4 mates as fast.
const char* const kMateInThree =
    "1Q2k3/3p1n2/8/4p2P/8/6K1/4q3/1q6 b - - 0 50 b1b8 h5h6 e5e4/b8b4 g3h3 b8h2";
// Forks No. 1: 1...Nd2 2.Nd3 Nxf1, the rook won.
const char* const kFork =
    "1r1q1rk1/1pp1npbp/p5p1/3p1p2/2PPn3/PP2PQ2/1B1N1PPP/2R1NRK1 b - - 8 14 e4d2 e1d3 d2f1";

// A text that does not parse fails the test with the parser's reason and gives an empty Line. The
// caller can then run on without reading an empty optional, and its own checks fail as well.
puzzle::Line line(const char* text) {
    std::string why;
    std::optional<puzzle::Line> l = puzzle::parseLineText(text, &why);
    EXPECT_TRUE(l) << why;
    return l.value_or(puzzle::Line{});
}

// Judges from the puzzle's start on each call: the whole list of moves, both sides', goes in, and
// nothing is kept between calls.
PuzzleStanding after(const char* text, std::vector<std::string> moves) {
    return game::puzzleStanding(line(text), moves);
}

// The optional is read unchecked, so the text must be a well-formed coordinate move such as
// "e4d2". It need not be legal in any position.
game::CoordMove mv(const std::string& text) { return *game::readCoordMove(text); }

// Begins at the line's own position and hands over the line before any move, the two conditions
// under which setPuzzleLine takes it.
GameState puzzleGame(const char* text) {
    const puzzle::Line l = line(text);
    std::optional<GameState> g = GameState::begin(l.fen);
    EXPECT_TRUE(g);
    EXPECT_TRUE(g->setPuzzleLine(l));
    return *g;
}

// While solving, `defence` is the reply the line has ready: after {"e4d2"} it is "e1d3". It is
// empty before the first move, when the user is to move, and once the puzzle is solved.
TEST(PuzzlePlay, TheLinePlayedThroughSolvesThePuzzleWithTheLinesDefences) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> moves;
        State state;
        size_t at;
        std::string defence;
    } cases[] = {
        {"mate in one, nothing played", kMateInOne, {}, State::Solving, 0, ""},
        {"mate in one, the key", kMateInOne, {"f8g7"}, State::Solved, 1, ""},
        {"mate in three, the key", kMateInThree, {"b1b8"}, State::Solving, 0, "h5h6"},
        {"the second move", kMateInThree, {"b1b8", "h5h6", "e5e4"}, State::Solving, 0, "g3h3"},
        {"the mate", kMateInThree, {"b1b8", "h5h6", "e5e4", "g3h3", "b8h2"}, State::Solved, 5, ""},
        {"the fork", kFork, {"e4d2"}, State::Solving, 0, "e1d3"},
        {"the rook taken", kFork, {"e4d2", "e1d3", "d2f1"}, State::Solved, 3, ""},
        {"play on after the solution",
         kFork,
         {"e4d2", "e1d3", "d2f1", "d3e5", "f1d2"},
         State::Solved,
         3,
         ""},
    };
    // For a solved puzzle `at` counts the moves up to and including the solving one. The fork is
    // solved by its third move, so `at` is 3 there and still 3 when five moves have been played.
    for (const Case& c : cases) {
        PuzzleStanding s = after(c.line, c.moves);
        EXPECT_EQ(s.state, c.state) << c.name;
        EXPECT_EQ(s.at, c.at) << c.name;
        EXPECT_EQ(s.defence, c.defence) << c.name;
    }
}

// Here `at` is the zero-based index of the first wrong move, both sides' moves counted: "d2b3"
// after "e4d2" and "e1d3" gives 2. Later moves do not repair it: in the second case the key f8g7
// comes too late, and the answer stays at 0.
TEST(PuzzlePlay, AMoveTheLineDoesNotAcceptIsWrongAtItsPlace) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> moves;
        size_t at;
    } cases[] = {
        {"Bc7 instead of the mate", kMateInOne, {"b8c7"}, 0},
        {"Bc7 and play on", kMateInOne, {"b8c7", "a4c3", "f8g7"}, 0},
        {"a first move that wins nothing", kFork, {"d8d6"}, 0},
        {"the fork's knight not taking", kFork, {"e4d2", "e1d3", "d2b3"}, 2},
        {"a check that lets the king out", kMateInThree, {"b1b8", "h5h6", "e2e1"}, 2},
        {"a move no rule allows", kMateInThree, {"b1b8", "h5h6", "e8e6"}, 2},
    };
    for (const Case& c : cases) {
        PuzzleStanding s = after(c.line, c.moves);
        EXPECT_EQ(s.state, State::Wrong) << c.name;
        EXPECT_EQ(s.at, c.at) << c.name;
    }
}

// After 2...Qb4, as fast as the line, the line's defence no longer fits: the engine defends,
// and whatever it plays, the third move must mate.
TEST(PuzzlePlay, AfterAMateAsFastTheEngineDefendsAndTheLastMoveMustMate) {
    // Three moves with White to reply. The line itself has "e5e4" in the third place, and its next
    // step "g3h3" answers that move, not this one.
    const std::vector<std::string> start = {"b1b8", "h5h6", "b8b4"};
    PuzzleStanding s = after(kMateInThree, start);
    EXPECT_EQ(s.state, State::Solving);
    EXPECT_EQ(s.defence, "");
    chess::Position pos;
    ASSERT_TRUE(pos.setFen(line(kMateInThree).fen));
    // parseMove reads the text against the position as it stands, so each move has to be made
    // before the next is parsed.
    for (const std::string& m : start) pos.makeMove(pos.parseMove(m));
    chess::MoveList defences;
    chess::generateLegal<chess::GEN_ALL>(pos, defences);
    // Without a defence the loop below would run no check and the test would pass empty.
    ASSERT_GT(defences.size, 0);
    for (chess::Move d : defences) {
        pos.makeMove(d);
        chess::MoveList finals;
        chess::generateLegal<chess::GEN_ALL>(pos, finals);
        // Counting both kinds shows that each defence brings out both expected answers, Solved and
        // Wrong.
        int mates = 0, others = 0;
        for (chess::Move f : finals) {
            pos.makeMove(f);
            // The outcome is read while the last move is on the board. The move is then taken back
            // at once, so that the next one starts from the position after the defence.
            const bool mate = chess::outcome(pos) == chess::Outcome::Checkmate;
            pos.unmakeMove(f);
            std::vector<std::string> moves = start;
            moves.push_back(chess::moveToUci(d));
            moves.push_back(chess::moveToUci(f));
            // Five moves in all, the user's third being the last. Whether it mates decides alone,
            // even when it is not the line's "b8h2".
            PuzzleStanding end = game::puzzleStanding(line(kMateInThree), moves);
            EXPECT_EQ(end.state, mate ? State::Solved : State::Wrong) << moves.back();
            (mate ? mates : others) += 1;
        }
        // A defence with no mate after it would mean that "b8b4" is slower than the line and
        // should not have been accepted as its equal.
        EXPECT_GT(mates, 0) << "no mate after " << chess::moveToUci(d);
        EXPECT_GT(others, 0);
        // Moves come off in the reverse order of making. Every final move is already undone here,
        // so the defence is the last one left.
        pos.unmakeMove(d);
    }
}

// The third argument is the index of the wrong move. `takeBack` counts the moves to undo from the
// end, and `moves` is what to play from there, both sides' moves included.
TEST(PuzzlePlay, TheSolutionIsShownFromTheWrongMoveWhenTheLineLedThere) {
    const puzzle::Line three = line(kMateInThree);
    // Three moves played, wrong at 2: one comes back, two of the line's five stay on the board,
    // and the remaining three are played.
    game::SolutionReplay r = game::solutionReplay(three, {"b1b8", "h5h6", "e2e1"}, 2);
    EXPECT_EQ(r.takeBack, 1u);
    EXPECT_EQ(r.moves, (std::vector<std::string>{"e5e4", "g3h3", "b8h2"}));

    r = game::solutionReplay(line(kMateInOne), {"b8c7"}, 0);
    EXPECT_EQ(r.takeBack, 1u);
    EXPECT_EQ(r.moves, std::vector<std::string>{"f8g7"});

    // Off the line before the wrong move: from the puzzle's position.
    r = game::solutionReplay(three, {"b1b8", "h5h6", "b8b4", "g3h3", "b4b8"}, 4);
    // The wrong move is at 4, but "b8b4" at 2 had already left the line's own moves. No shorter
    // take-back reaches a position the line continues from, so all five moves go and the whole
    // line is shown.
    EXPECT_EQ(r.takeBack, 5u);
    EXPECT_EQ(r.moves, (std::vector<std::string>{"b1b8", "h5h6", "e5e4", "g3h3", "b8h2"}));
}

// A line built by hand as no file may hold it: nothing the rules refuse makes a move right,
// and nothing crashes.
TEST(PuzzlePlay, ALineTheRulesRefuseMakesNoMoveRight) {
    // The position of kMateInOne, where f8g7 is legal and mates. A refusal in these cases
    // therefore comes from the line's steps, not from the position.
    const std::string mateFen = "1B3Q2/5p1k/4bKp1/6P1/n3p3/4P3/5P2/8 w - - 16 70";
    struct Case {
        const char* name;
        std::string fen;
        std::vector<std::string> steps;
    } cases[] = {
        {"no position", "not a fen", {"f8g7"}},
        {"two white kings", "K6k/8/8/8/8/8/8/K7 w - - 0 1", {"a1a2"}},
        {"a key that is no move", mateFen, {"f8f1"}},
        {"a key of the other side", mateFen, {"h7h8"}},
        {"nonsense for a move", mateFen, {"\x01\xff??"}},
        {"a defence that is no move", line(kFork).fen, {"e4d2", "a1a1", "d2f1"}},
    };
    // The steps are filled in directly, without parseLineText, so lines reach the judge that the
    // parser has not passed.
    for (const Case& c : cases) {
        puzzle::Line l;
        l.fen = c.fen;
        for (const std::string& m : c.steps) l.steps.push_back({m, {}});
        std::vector<std::string> played;
        // Each beginning of the line is judged, not just its full length. In the last case "e4d2"
        // alone is legal and is the line's first step, yet the answer is already NoLine because a
        // later step cannot be played.
        for (const std::string& m : c.steps) {
            played.push_back(m);
            EXPECT_EQ(game::puzzleStanding(l, played).state, State::NoLine) << c.name;
        }
        // A good move from outside the line does not help either: in mateFen it would even give
        // mate.
        EXPECT_EQ(game::puzzleStanding(l, {"f8g7"}).state, State::NoLine) << c.name;
        // The game takes no such line.
        if (std::optional<GameState> g = GameState::begin(c.fen)) {
            // A position that begin() refuses gives no game to offer the line to, hence the
            // condition. With a game, the refused line must leave nothing behind.
            EXPECT_FALSE(g->setPuzzleLine(l)) << c.name;
            EXPECT_FALSE(g->hasPuzzleLine()) << c.name;
        }
    }
}

TEST(PuzzleGame, ALineOfAnotherPositionOrAfterAMoveIsNotTaken) {
    std::optional<GameState> g = GameState::begin(line(kMateInOne).fen);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->setPuzzleLine(line(kFork)));
    std::optional<GameState> fork = GameState::begin(line(kFork).fen);
    // Asserted, because the refusal below proves something only if the move was really made: the
    // line fits this game's starting position.
    ASSERT_EQ(fork->userMove(mv("e4d2")), GameState::Outcome::Applied);
    EXPECT_FALSE(fork->setPuzzleLine(line(kFork)));
}

// The game names the line's reply but does not play it: lineDefence() gives the move, and the
// caller passes it to engineMove(). The last move, d2f1, wins a rook without mating, so the game
// stops in PuzzleSolved and waits for playOn().
TEST(PuzzleGame, TheLinesDefenceAnswersAndItsLastMoveSolves) {
    GameState g = puzzleGame(kFork);
    EXPECT_EQ(g.lineDefence(), std::nullopt);  // the user is to move
    ASSERT_EQ(g.userMove(mv("e4d2")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::EngineThinking);
    ASSERT_EQ(g.lineDefence(), mv("e1d3"));
    ASSERT_TRUE(g.engineMove(mv("e1d3")));
    ASSERT_EQ(g.userMove(mv("d2f1")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::PuzzleSolved);
    EXPECT_TRUE(g.puzzleSolved());
    EXPECT_FALSE(g.hadWrongTry());
    EXPECT_FALSE(g.allows(game::Control::BoardTouch));
    EXPECT_FALSE(g.allows(game::Control::Undo));
    EXPECT_TRUE(g.allows(game::Control::NewGame));
    // Play on: the engine's side searches; the line no longer judges or answers.
    ASSERT_TRUE(g.playOn());
    // The user made the last move, so the engine's side is to move when play goes on.
    EXPECT_EQ(g.phase(), Phase::EngineThinking);
    // Empty for another reason than at the start: it is the engine's turn, but the line is
    // finished, so the reply has to come from a search.
    EXPECT_EQ(g.lineDefence(), std::nullopt);
    ASSERT_TRUE(g.engineMove(mv("d3e5")));
    EXPECT_EQ(g.phase(), Phase::UserToMove);
    EXPECT_EQ(g.brokenInvariant(), "");
}

// Mate ends the game itself, so the phase is ResultShown and not PuzzleSolved. puzzleSolved() is
// what tells a solution in both endings.
TEST(PuzzleGame, AMatingLastMoveEndsTheGameSolved) {
    GameState g = puzzleGame(kMateInOne);
    ASSERT_EQ(g.userMove(mv("f8g7")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::ResultShown);
    EXPECT_EQ(g.result(), game::kUserWins);
    EXPECT_TRUE(g.puzzleSolved());
}

// No reply follows a wrong move, so undo removes one move and not a pair: of "b1b8", "h5h6" and
// "e2e1" the first two stay, and the line judges the next try from there.
TEST(PuzzleGame, AWrongMoveWaitsAndUndoTakesItAloneBack) {
    GameState g = puzzleGame(kMateInThree);
    ASSERT_EQ(g.userMove(mv("b1b8")), GameState::Outcome::Applied);
    ASSERT_TRUE(g.engineMove(*g.lineDefence()));
    ASSERT_EQ(g.userMove(mv("e2e1")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::PuzzleWrong);
    EXPECT_TRUE(g.hadWrongTry());
    EXPECT_EQ(g.lineDefence(), std::nullopt);  // no reply to a wrong move
    EXPECT_FALSE(g.allows(game::Control::BoardTouch));
    EXPECT_FALSE(g.allows(game::Control::Hint));
    EXPECT_TRUE(g.allows(game::Control::Undo));
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(g.phase(), Phase::UserToMove);
    EXPECT_EQ(g.coordMoves(), (std::vector<std::string>{"b1b8", "h5h6"}));
    ASSERT_EQ(g.userMove(mv("e5e4")), GameState::Outcome::Applied);
    ASSERT_TRUE(g.engineMove(*g.lineDefence()));
    ASSERT_EQ(g.userMove(mv("b8h2")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::ResultShown);
    EXPECT_TRUE(g.puzzleSolved());
    EXPECT_TRUE(g.hadWrongTry());  // solved, after a wrong try
}

// beginSolution() itself takes the wrong move back and returns the rest of the line. The caller
// then feeds these moves to solutionMove() one by one, for both sides.
TEST(PuzzleGame, TheSolutionIsPlayedFromTheWrongMoveAndSolvesNothing) {
    GameState g = puzzleGame(kMateInThree);
    ASSERT_EQ(g.userMove(mv("b1b8")), GameState::Outcome::Applied);
    ASSERT_TRUE(g.engineMove(*g.lineDefence()));
    ASSERT_EQ(g.userMove(mv("e2e1")), GameState::Outcome::Applied);
    EXPECT_FALSE(g.solutionMove(mv("e5e4")));  // not before the solution is asked for
    std::optional<std::vector<game::CoordMove>> moves = g.beginSolution();
    ASSERT_TRUE(moves);
    EXPECT_EQ(g.phase(), Phase::ShowingSolution);
    EXPECT_EQ(g.coordMoves(), (std::vector<std::string>{"b1b8", "h5h6"}));
    EXPECT_EQ(*moves, (std::vector<game::CoordMove>{mv("e5e4"), mv("g3h3"), mv("b8h2")}));
    EXPECT_FALSE(g.allows(game::Control::Undo));
    EXPECT_FALSE(g.allows(game::Control::BoardTouch));
    for (const game::CoordMove& m : *moves) EXPECT_TRUE(g.solutionMove(m));
    // The line has been played to its end, and nothing is taken after it.
    EXPECT_FALSE(g.solutionMove(mv("e1e2")));
    // The board now shows the mate, but moves made by solutionMove() do not count as the user's
    // solution.
    EXPECT_FALSE(g.puzzleSolved());
    EXPECT_EQ(g.brokenInvariant(), "");
}

}  // namespace
