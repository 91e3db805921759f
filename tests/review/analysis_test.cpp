// What the review reads from the engine's answers and what it makes of a move: scores from
// White's side within the cap, refused nonsense, the losses and their marks.
#include "review/analysis.h"

#include <gtest/gtest.h>

#include "chess/pgn.h"

namespace {

using namespace review;
using chess::Position;

// EXPECT is used because ASSERT cannot leave a function that returns a value; a bad FEN is
// reported and the test goes on with whatever position is left.
Position at(const char* fen) {
    Position pos;
    EXPECT_TRUE(pos.setFen(fen)) << fen;
    return pos;
}

// The position after 1. e4. With Black to move, the engine's scores must change sign to become
// White's.
constexpr char kBlackToMove[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

TEST(ReviewAnalysis, ReadsTheLastScoreFromWhitesSideAndTheBestMove) {
    // The expected score and mate are both from White's side. With Black to move, "cp 35" becomes
    // -35, "cp -5000" becomes 5000 and is held at the cap, and "mate 3" becomes -3 with the score
    // at the negative cap.
    struct Case {
        const char* fen;
        const char* reply;
        int score;
        std::optional<int> mate;
        const char* best;
    } cases[] = {
        {chess::START_FEN,
         "id name x\nuciok\ninfo depth 1 score cp 40 pv e2e4\ninfo depth 2 score cp 25 nodes 9 "
         "pv d2d4\nbestmove d2d4 ponder d7d5\n",
         25, std::nullopt, "d2d4"},
        // Black's view turned to White's; a score beyond the cap is held at it.
        {kBlackToMove, "info depth 3 score cp 35\nbestmove e7e5\n", -35, std::nullopt, "e7e5"},
        {kBlackToMove, "info score cp -5000\nbestmove e7e5\n", kScoreCap, std::nullopt, "e7e5"},
        {kBlackToMove, "info depth 9 score mate 3 pv\nbestmove e7e5 ponder (none)\n", -kScoreCap,
         -3, "e7e5"},
        {"6k1/5ppp/8/8/8/8/r4PPP/6K1 b - - 0 1",
         "info depth 6 score mate 1 pv a2a1\nbestmove a2a1\n", -kScoreCap, -1, "a2a1"},
        // An "info string" says nothing of the score.
        {chess::START_FEN, "info score cp 10\ninfo string score cp 900\nbestmove e2e4\n", 10,
         std::nullopt, "e2e4"},
    };
    for (const Case& c : cases) {
        const Position pos = at(c.fen);
        const Reply r = readReply(c.reply, pos);
        // A reply that is not Done has no evaluation worth comparing, so the test stops here and
        // prints the reason.
        ASSERT_EQ(r.state, Reply::State::Done) << c.reply << r.why;
        EXPECT_EQ(r.evaluation.score, c.score) << c.reply;
        EXPECT_EQ(r.evaluation.mate, c.mate) << c.reply;
        EXPECT_EQ(chess::moveToUci(r.evaluation.best), c.best) << c.reply;
    }
}

TEST(ReviewAnalysis, WaitsForTheEndAndRefusesNonsense) {
    const Position start = at(chess::START_FEN);
    EXPECT_EQ(readReply("", start).state, Reply::State::Waiting);
    EXPECT_EQ(readReply("info depth 1 score cp 20\n", start).state, Reply::State::Waiting);
    EXPECT_EQ(readReply("info score cp 20\nbestmo", start).state, Reply::State::Waiting);
    // The move is all there but its line has not ended, so more could follow, such as a promotion
    // letter. Only the newline completes the reply.
    EXPECT_EQ(readReply("info score cp 20\nbestmove e2e4", start).state, Reply::State::Waiting);
    // Each reply is complete, so waiting would be wrong. In order: an illegal move, no move, no
    // score, a number not written as a plain integer, one out of range, mate in 0, an unknown unit
    // and a missing number. A score of 200001 is refused, whereas the 5000 above is merely capped.
    for (const char* nonsense :
         {"info score cp 20\nbestmove e2e5\n", "info score cp 20\nbestmove (none)\n",
          "bestmove e2e4\n", "info score cp 1e9\nbestmove e2e4\n",
          "info score cp 200001\nbestmove e2e4\n", "info score mate 0\nbestmove e2e4\n",
          "info score centipawns 20\nbestmove e2e4\n", "info score cp\nbestmove e2e4\n"}) {
        const Reply r = readReply(nonsense, start);
        EXPECT_EQ(r.state, Reply::State::Refused) << nonsense;
        EXPECT_FALSE(r.why.empty()) << nonsense;
    }
}

TEST(ReviewAnalysis, AGameOverNeedsNoEngine) {
    // While the game can go on there is no final evaluation, and the position is left to the
    // engine.
    EXPECT_FALSE(finalEvaluation(at(chess::START_FEN)));
    // Fool's mate: White is mated.
    const auto mated =
        finalEvaluation(at("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"));
    ASSERT_TRUE(mated);
    EXPECT_EQ(mated->score, -kScoreCap);
    // A mate already on the board reads as a bare "#", without a count of moves.
    EXPECT_EQ(scoreText(*mated), "#");
    const auto stalemate = finalEvaluation(at("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    ASSERT_TRUE(stalemate);
    EXPECT_EQ(stalemate->score, 0);
    // The unset mate tells stalemate from checkmate; Black has no legal move in this position but
    // is not in check.
    EXPECT_FALSE(stalemate->mate);
}

TEST(ReviewAnalysis, ALossOfOneThreeOrNinePawnsEarnsItsMark) {
    const chess::Move best = chess::makeMove(12, 28), other = chess::makeMove(11, 27);
    // White's loss is before minus after: 30 to -70 is 100. Black's is the reverse: -100 to 800 is
    // 900. The pairs 299 and 300 pin the limit as inclusive. The engine's own move costs 0 even
    // when the score falls by 930, and a gain is held at 0.
    struct Case {
        int before, after;
        chess::Color mover;
        chess::Move played;
        int loss;
        Mark mark;
        const char* text;
    } cases[] = {
        {30, -60, chess::WHITE, other, 90, Mark::None, ""},
        {30, -70, chess::WHITE, other, 100, Mark::Inaccuracy, "?!"},
        {30, -269, chess::WHITE, other, 299, Mark::Inaccuracy, "?!"},
        {30, -270, chess::WHITE, other, 300, Mark::Mistake, "?"},
        {-100, 800, chess::BLACK, other, 900, Mark::Blunder, "??"},
        // The engine's own move, or one that gains, loses nothing.
        {30, -900, chess::WHITE, best, 0, Mark::None, ""},
        {30, 200, chess::WHITE, other, 0, Mark::None, ""},
    };
    for (const Case& c : cases) {
        Evaluation before, after;
        before.score = c.before;
        before.best = best;
        after.score = c.after;
        const int loss = lossOf(before, after, c.mover, c.played);
        EXPECT_EQ(loss, c.loss) << c.before << " " << c.after;
        // The mark is taken from the computed loss, not the expected one, so an error in lossOf
        // can show up in these checks too.
        EXPECT_EQ(markOf(loss), c.mark) << loss;
        EXPECT_STREQ(markText(markOf(loss)), c.text) << loss;
    }
}

TEST(ReviewAnalysis, ScoresReadAsPlayersWriteThem) {
    Evaluation e;
    EXPECT_EQ(scoreText(e), "0.00");
    e.score = 125;
    EXPECT_EQ(scoreText(e), "+1.25");
    // -40 divided by 100 is 0 in whole pawns, so the minus sign has to come from the score itself.
    e.score = -40;
    EXPECT_EQ(scoreText(e), "-0.40");
    // The score is still -40 here: once a mate is set, it takes the place of the score in the
    // text.
    e.mate = -2;
    EXPECT_EQ(scoreText(e), "#-2");
}

}  // namespace
