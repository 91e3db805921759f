// The game as a value, without a screen: what it takes as a start, and its transitions
// with the invariants they keep.
#include "game/state/game_state.h"

#include <gtest/gtest.h>

using game::CoordMove;
using game::GameState;
using game::Phase;

namespace {

// The result is dereferenced unchecked, so the text must be a well-formed coordinate move.
// Malformed texts go to readCoordMove directly, as in the CoordMove test.
CoordMove mv(const char* text) { return *game::readCoordMove(text); }

// Without a colour the user gets the side to move. A refused position fails the test but still
// returns a game of two bare kings, so the caller never dereferences an empty optional.
GameState started(const char* fen, std::optional<bool> userWhite = std::nullopt) {
    std::optional<GameState> g = GameState::begin(fen, userWhite);
    EXPECT_TRUE(g) << fen;
    return g ? *g : *GameState::begin("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST(GameStateBegin, TakesOnlyALegalPositionFreeOfControlCharacters) {
    struct Case {
        const char* fen;
        bool taken;
    };
    // The refused rows break different rules: eight kings on one side, a king that could be taken
    // at once, a line break that would pass a second command to the engine, a pawn on the last
    // rank, and text that is no position at all.
    const Case cases[] = {
        {kStart, true},
        {"kkkkkkkk/8/8/8/8/8/8/K7 w - - 0 1", false},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", false},  // the side not to move is in check
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\ngo infinite", false},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"garbage", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(GameState::begin(c.fen, std::nullopt, &why).has_value(), c.taken) << c.fen;
        // A reason is given exactly when the position is refused.
        EXPECT_EQ(why.empty(), c.taken) << c.fen;
    }
}

TEST(GameStateBegin, ReadsThePositionAsTheRulesLibraryDoes) {
    // An impossible en passant square is dropped; spaces between fields do not shift them.
    EXPECT_EQ(started("4k3/8/8/4P3/8/8/8/4K3 w - d1 0 1").enPassant(), "-");
    const GameState g = started("r3k2r/qQ6/8/3pP3/8/8/8/B3K2R      w KQkq d2 6");
    EXPECT_TRUE(g.whiteToMove());
    EXPECT_EQ(g.brokenInvariant(), "");
    // White's a1 holds a bishop, so Q is dropped while K and black's kq stay. d2 cannot be an en
    // passant square and becomes "-". The 6 is kept as the half-move count, and the missing move
    // number becomes 1.
    EXPECT_EQ(g.fen(), "r3k2r/qQ6/8/3pP3/8/8/8/B3K2R w Kkq - 6 1");
    // The user plays the side to move unless told otherwise; the engine opens otherwise.
    EXPECT_EQ(started(kStart).phase(), Phase::UserToMove);
    // White is to move and the user has black, so the engine begins.
    EXPECT_EQ(started(kStart, false).phase(), Phase::EngineThinking);
}

TEST(GameStateMoves, OnlyLegalMovesOfTheSideToMoveApply) {
    GameState g = started("4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1");
    EXPECT_EQ(g.userMove(mv("d2f3")), GameState::Outcome::Illegal);  // pinned
    EXPECT_EQ(g.userMove(mv("d2d4")), GameState::Outcome::Illegal);  // no knight move
    EXPECT_TRUE(g.records().empty());
    EXPECT_EQ(g.userMove(mv("e1f1")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::EngineThinking);
    // e8e7 is legal for black, but it is not the user's turn. The turn is judged apart from the
    // move, hence NotNow and not Illegal.
    EXPECT_EQ(g.userMove(mv("e8e7")), GameState::Outcome::NotNow);
    // The bad replies fail in different ways: a5a5 goes nowhere, e1e2 starts from the square the
    // king has just left, a5e1 is blocked by the knight on d2, and e8e6 is two steps for a king.
    for (const char* bad : {"a5a5", "e1e2", "a5e1", "e8e6"})
        EXPECT_FALSE(g.engineMove(mv(bad))) << bad;
    // The refused replies added nothing, so the one record is still the user's king move.
    EXPECT_EQ(g.records().size(), 1u);
    EXPECT_TRUE(g.engineMove(mv("e8e7")));
    EXPECT_EQ(g.phase(), Phase::UserToMove);
    EXPECT_EQ(g.brokenInvariant(), "");
    EXPECT_EQ(g.coordMoves(), (std::vector<std::string>{"e1f1", "e8e7"}));
}

TEST(GameStateMoves, APromotionWaitsForItsPiece) {
    GameState g = started("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    // The move comes without a promotion letter, so the game holds it and asks for the piece
    // instead of choosing a queen itself.
    EXPECT_EQ(g.userMove(mv("b7a8")), GameState::Outcome::NeedsPromotion);
    EXPECT_EQ(g.phase(), Phase::PromotionPending);
    for (game::Control c : {game::Control::Undo, game::Control::Redo, game::Control::Flip,
                            game::Control::Hint, game::Control::BoardTouch})
        EXPECT_FALSE(g.allows(c));
    // Leaving stays possible, so an unanswered promotion cannot trap the user on the screen.
    EXPECT_TRUE(g.allows(game::Control::Leave));
    EXPECT_EQ(g.choosePromotion('n'), GameState::Outcome::Applied);
    // The board is indexed by file, then rank, so [1][8] is a8. The choice is given as a small
    // letter, and the piece takes white's capital.
    EXPECT_EQ(g.board()[1][8], 'N');
    EXPECT_EQ(g.records().back().record, "Pb7a8rN ");
}

TEST(GameStateHistory, UndoAndRedoKeepTheMoveNumbersOfThePosition) {
    GameState g = started("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // Black is to move at the start and the user plays black, so the user makes the first and
    // third moves and the engine the other two.
    for (const char* m : {"e7e5", "g1f3", "b8c6", "f1c4"}) {
        if (g.userToMove())
            ASSERT_EQ(g.userMove(mv(m)), GameState::Outcome::Applied) << m;
        else
            ASSERT_TRUE(g.engineMove(mv(m))) << m;
    }
    const std::string fen = g.fen();
    using Pairs = std::vector<std::string>;
    EXPECT_EQ(g.movePairs(), (Pairs{"1... e5", "2.Nf3 Nc6", "3.Bc4"}));
    ASSERT_TRUE(g.undo());
    // Undo takes back f1c4 and b8c6, the engine's reply and the user's move before it. 2.Nf3
    // stays, and the user is to move again at move 2.
    EXPECT_EQ(g.movePairs(), (Pairs{"1... e5", "2.Nf3"}));
    EXPECT_EQ(g.moveNumber(), 2);
    ASSERT_TRUE(g.redo());
    // Comparing the whole FEN covers the counters and rights as well as the pieces.
    EXPECT_EQ(g.fen(), fen);
    EXPECT_EQ(g.brokenInvariant(), "");
    // A new move forgets what was taken back.
    ASSERT_TRUE(g.undo());
    ASSERT_EQ(g.userMove(mv("f8c5")), GameState::Outcome::Applied);
    EXPECT_TRUE(g.redoMoves().empty());
}

TEST(GameStateResult, AMateEndsTheGameAndNothingButANewGameChangesIt) {
    GameState g = started("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    // The rook reaches the back rank, where black's own pawns on f7, g7 and h7 shut the king in.
    ASSERT_EQ(g.userMove(mv("a1a8")), GameState::Outcome::Applied);
    EXPECT_EQ(g.phase(), Phase::ResultShown);
    EXPECT_EQ(g.result(), game::kUserWins);
    EXPECT_EQ(g.userMove(mv("g1h1")), GameState::Outcome::NotNow);
    // A finished game refuses undo and hints as well as moves, so its result cannot be changed
    // afterwards.
    EXPECT_FALSE(g.undo());
    EXPECT_FALSE(g.beginHint());
    EXPECT_FALSE(g.allows(game::Control::BoardTouch));
    EXPECT_TRUE(g.allows(game::Control::NewGame));
    // The colour panel over a result gives the result back when it closes unanswered.
    ASSERT_TRUE(g.openColourChoice());
    EXPECT_EQ(g.phase(), Phase::ChoosingColour);
    g.closeColourChoice();
    EXPECT_EQ(g.phase(), Phase::ResultShown);
    // No colour is given, so the user has the side to move, black. In the first position black is
    // mated and loses. In the second black is not in check but has no legal move, which is a draw.
    EXPECT_EQ(started("R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1").endByRules(), game::kUserLoses);
    EXPECT_EQ(started("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").endByRules(), game::kDraw);
}

// The draws of the rules end the game on the move that makes them, from positions of play.
TEST(GameStateResult, TheDrawsOfTheRulesEndTheGame) {
    // The start counts as the first occurrence, so the knights bring it back a second time after
    // four moves and a third after eight. A half-move count of 99 becomes 100 with the quiet a1a2.
    // Taking the rook on d4 leaves a lone bishop, which cannot mate.
    struct Case {
        const char* name;
        const char* fen;
        std::vector<const char*> moves;
    } cases[] = {
        {"the start a third time",
         kStart,
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}},
        {"fifty moves", "8/8/4k3/8/8/3K4/8/R7 w - - 99 80", {"a1a2"}},
        {"king and bishop against king", "8/8/4k3/8/3r4/3K4/8/5B2 w - - 0 70", {"d3d4"}},
    };
    for (const Case& c : cases) {
        GameState g = started(c.fen, true);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            // Checked before each move, so a draw declared too early fails too, for instance at
            // the second occurrence of the start.
            EXPECT_NE(g.phase(), Phase::ResultShown) << c.name << " before " << c.moves[i];
            if (g.userToMove())
                ASSERT_EQ(g.userMove(mv(c.moves[i])), GameState::Outcome::Applied) << c.name;
            else
                ASSERT_TRUE(g.engineMove(mv(c.moves[i]))) << c.name;
        }
        EXPECT_EQ(g.phase(), Phase::ResultShown) << c.name;
        EXPECT_EQ(g.result(), game::kDraw) << c.name;
    }
}

TEST(GameControls, LeavingWorksInEveryPhase) {
    // allows also exists as a free function of phase and control, so no game has to be played into
    // these phases.
    for (Phase p : {Phase::ChoosingColour, Phase::UserToMove, Phase::PromotionPending,
                    Phase::EngineThinking, Phase::HintSearching, Phase::ResultShown})
        EXPECT_TRUE(game::allows(p, game::Control::Leave)) << static_cast<int>(p);
}

// What the board takes from the engine and the user alike: UCI's coordinate moves.
TEST(CoordMove, OneReaderAndOneWriter) {
    // Reading checks the form of the text and not whether the move is legal: h1a8 passes without
    // any board.
    for (const char* text : {"e2e4", "h1a8", "e7e8q", "e7e8r", "a2a1b", "h7h8n"})
        EXPECT_EQ(game::coordText(*game::readCoordMove(text)), text);
    // The reader takes no stray characters, not even a space or a line break at the end. Capitals
    // are refused, and so are a king or a pawn as promotion piece.
    for (const char* bad :
         {"", "e2", "e2e", "e2e9", "i2e4", "e9e4", "e2e0", "E2E4", "(none)", "e2e4qq", "e7e8qq",
          "e7e8q1", "e7e8k", "e7e8p", "e7e8Q", "e7e8 ", "e2e4\n"})
        EXPECT_FALSE(game::readCoordMove(bad)) << bad;
}

TEST(GameClocks, NeverPastTheLargestInt) {
    GameState g = started(kStart);
    // The first clock starts one below the largest int, so the first added second reaches it and
    // the next must leave it there, since signed overflow is undefined. The -5 is raised to 0, so
    // one second makes it 1.
    g.setClocks(2147483646, -5);
    g.addSecond(true);
    g.addSecond(true);
    g.addSecond(false);
    EXPECT_EQ(g.clock(true), 2147483647);
    EXPECT_EQ(g.clock(false), 1);
}

namespace {
// After 1.e4 e5 2.Nf3 Nc6.
const std::string kAfterFour = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
}  // namespace

// A stored game's moves are taken only as the way from the start to the stored position.
TEST(GameStateResume, StoredMovesLeadToTheStoredPositionOrAreRefused) {
    std::string why;
    // Resuming plays the moves from the start and compares where they end with the stored
    // position. The game it returns has its full history, which a game begun from the position
    // alone would lack.
    auto g = GameState::resume(kStart, "e2e4 e7e5 g1f3 b8c6", kAfterFour, &why);
    ASSERT_TRUE(g) << why;
    EXPECT_EQ(g->coordMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6"}));
    EXPECT_EQ(g->storedMoves(), "e2e4 e7e5 g1f3 b8c6");
    EXPECT_TRUE(g->userWhite());
    EXPECT_EQ(g->phase(), Phase::UserToMove);
    EXPECT_EQ(g->brokenInvariant(), "");
    // No moves lead to the start itself; the stored clocks of the text do not count.
    EXPECT_TRUE(GameState::resume(kStart, "", kStart, &why)) << why;
    EXPECT_TRUE(
        GameState::resume(kStart, "e2e4 e7e5 g1f3 b8c6",
                          "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 9", &why))
        << why;
    // Castling, a promotion and its capture, black to move at the end: the user plays black.
    g = GameState::resume("4k3/8/8/8/8/8/p7/4K2R w K - 0 40", "e1g1 a2a1q f1a1",
                          "4k3/8/8/8/8/8/8/R5K1 b - - 0 41", &why);
    // The rook that castling put on f1 takes the new queen on a1. A replay that left it on h1
    // would refuse the last move.
    ASSERT_TRUE(g) << why;
    EXPECT_FALSE(g->userWhite());

    struct Case {
        const char* name;
        // The moves are a std::string so that the NUL case keeps its bytes after the zero: 4 + 1 +
        // 4 = 9, the length given there.
        std::string moves, stored, why;
    } cases[] = {
        {"an illegal move", "e2e5", kStart, "move 1 is no legal move there"},
        {"a legal move of the wrong side", "e7e5", kStart, "move 1 is no legal move there"},
        {"a capital promotion letter", "e2e4 e7e5 g1f3 b8C6", kAfterFour, "move 4"},
        {"two spaces", "e2e4  e7e5", kStart, "move 2"},
        {"a leading space", " e2e4", kStart, "move 1"},
        {"a space at the end", "e2e4 e7e5 g1f3 b8c6 ", kAfterFour, "a space after"},
        {"a line break", "e2e4\ne7e5", kStart, "move 1"},
        {"a command for the engine", "e2e4 quit", kStart, "move 2"},
        {"a NUL byte", std::string("e2e4\0e7e5", 9), kStart, "move 1"},
        {"binary", "\xff\xfe\x80\x01", kStart, "move 1"},
        {"a long word", "e2e4e7e5g1f3", kStart, "move 1"},
        {"moves that lead elsewhere", "e2e4 e7e5", kAfterFour, "elsewhere"},
        {"the same squares, another side to move", "e2e4 e7e5 g1f3",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 1 2", "elsewhere"},
        {"a stored position the rules refuse", "e2e4", "8/8/8/8/8/8/8/8 w - - 0 1", "stored"},
        {"a flood", std::string(100000, 'e'), kStart, "more moves than a game keeps"},
    };
    // Words are counted from 1 and parted by a single space. Two spaces therefore make an empty
    // second word, "move 2", while a line break parts nothing and spoils the first word, "move 1".
    // The flood is refused for its length, not for its first word.
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(GameState::resume(kStart, c.moves, c.stored, &reason)) << c.name;
        // The expected reason is a part of the message, so the wording around it may change.
        EXPECT_NE(reason.find(c.why), std::string::npos) << c.name << ": " << reason;
    }
}
