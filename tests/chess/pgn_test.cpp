// Game records: the export form the writer gives, and that every written game reads back
// through the rules as the same moves and positions.
#include "chess/pgn.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/fixtures/random_moves.h"

namespace {

using namespace chess;

// The line breaks are dropped, so a line's size is its visible width, and a break at the very end
// adds no empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// When a move is refused, the failure is recorded and the game comes back without moves, so the
// missing list is never dereferenced.
PgnGame gameOf(const std::string& fen, const std::vector<std::string>& uci) {
    PgnGame game;
    game.fen = fen;
    std::string error;
    auto moves = movesFromUci(fen, uci, &error);
    EXPECT_TRUE(moves) << error;
    if (moves) game.moves = *moves;
    return game;
}

TEST(Pgn, WritesTheRosterThenTheMovesWithChecksMatesAndTheResult) {
    PgnGame game = gameOf(START_FEN, {"f2f3", "e7e5", "g2g4", "d8h4"});
    game.event = "Game";
    game.date = "2026.12.29";
    game.white = "Player";
    game.black = "Engine \"strong\"";
    game.result = "0-1";
    game.tags = {{"Annotator", "app"}};
    std::string error;
    const auto text = writePgn(game, &error);
    ASSERT_TRUE(text) << error;
    // Site and round were not set and come out as "?" and "-". The quotes inside Black's name gain
    // a backslash, and the extra tag follows the seven of the roster.
    EXPECT_EQ(*text,
              "[Event \"Game\"]\n[Site \"?\"]\n[Date \"2026.12.29\"]\n[Round \"-\"]\n"
              "[White \"Player\"]\n[Black \"Engine \\\"strong\\\"\"]\n[Result \"0-1\"]\n"
              "[Annotator \"app\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n\n");
}

TEST(Pgn, AGameFromAnotherPositionCarriesItAndNumbersFromIt) {
    // Black to move on move 31: the first move is numbered "31...".
    const std::string fen = "6k1/5ppp/8/8/8/8/r4PPP/1R4K1 b - - 3 31";
    PgnGame game = gameOf(fen, {"a2a1", "b1a1"});
    std::string error;
    const auto text = writePgn(game, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_NE(text->find("[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n"), std::string::npos) << *text;
    // White's reply opens move 32 and so carries its own number. No result was set, which the text
    // ends with as "*".
    EXPECT_NE(text->find("\n31... Ra1 32. Rxa1 *\n"), std::string::npos) << *text;
}

TEST(Pgn, MovesAreDisambiguatedAsTheRulesAsk) {
    // The rooks on a1 and h1 can both reach d1, so the file tells them apart: Rhd1. Those on a1
    // and a5 share a file and can both reach a3, so the rank does: R1a3.
    PgnGame game = gameOf("4k3/8/8/R7/8/8/7K/R6R w - - 0 1", {"h1d1", "e8e7", "a1a3"});
    const auto text = writePgn(game, nullptr);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("1. Rhd1 Ke7 2. R1a3 *"), std::string::npos) << *text;
}

TEST(Pgn, RefusesAnIllegalStartOrMove) {
    PgnGame game;
    game.fen = "8/8/8/8/8/8/8/8 w - - 0 1";
    std::string error;
    EXPECT_FALSE(writePgn(game, &error));
    EXPECT_NE(error.find("king"), std::string::npos) << error;
    game = PgnGame{};
    // Squares are given as file and rank counted from 0, so (4, 1) is e2. The move is built by
    // hand because movesFromUci refuses illegal ones, as the last check shows.
    game.moves = {makeMove(makeSquare(4, 1), makeSquare(4, 4))};  // e2e5
    EXPECT_FALSE(writePgn(game, &error));
    EXPECT_NE(error.find("e2e5"), std::string::npos) << error;
    EXPECT_FALSE(movesFromUci(START_FEN, {"e2e4", "e2e4"}, &error));
}

// Many random games, from the start and from set-up positions: every line fits, and the
// text reads back as the same moves, tags and positions.
TEST(Pgn, EveryWrittenGameReadsBackAsTheSamePositions) {
    const char* starts[] = {START_FEN,
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                            "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1"};
    // The seed is fixed so that the game number in a failure leads to the same game on the next
    // run.
    std::mt19937 rng(20261229);
    std::string all;
    std::vector<PgnGame> written;
    for (int n = 0; n < 200; ++n) {
        PgnGame game;
        // Each of the four positions starts 50 of the 200 games.
        game.fen = starts[n % std::size(starts)];
        game.white = "White " + std::to_string(n);
        game.result = n % 3 == 0 ? "1/2-1/2" : "*";
        Position pos;
        ASSERT_TRUE(pos.setFen(game.fen));
        for (int ply = 0; ply < 160; ++ply) {
            // The call also plays the move on pos, so the loop only has to record it; MOVE_NONE
            // means that there was none to play.
            const Move m = playRandomMove(pos, rng);
            if (m == MOVE_NONE) break;
            game.moves.push_back(m);
        }
        std::string error;
        const auto text = writePgn(game, &error);
        ASSERT_TRUE(text) << error;
        for (const std::string& line : linesOf(*text))
            EXPECT_LE(line.size(), kPgnLineWidth) << line;
        // All games go into one text, so the reading must also find where one ends and the next
        // begins.
        all += *text;
        written.push_back(game);
    }
    std::string error;
    const std::vector<PgnGame> read = readPgn(all, &error);
    EXPECT_EQ(error, "");
    // Stops here on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(read.size(), written.size());
    for (size_t n = 0; n < read.size(); ++n) {
        EXPECT_EQ(read[n].white, written[n].white);
        EXPECT_EQ(read[n].result, written[n].result);
        ASSERT_EQ(read[n].moves, written[n].moves) << "game " << n;
        // The moves are already known to be equal, so these two boards can differ only through the
        // starting FEN. Comparing after each move includes the clocks, castling rights and en
        // passant square.
        Position a, b;
        ASSERT_TRUE(a.setFen(written[n].fen));
        ASSERT_TRUE(b.setFen(read[n].fen));
        for (Move m : read[n].moves) {
            a.makeMove(m);
            b.makeMove(m);
            ASSERT_EQ(a.fen(), b.fen()) << "game " << n;
        }
    }
}

TEST(Pgn, ReadsWhatOtherProgramsWrite) {
    const std::string text =
        "% a line for the program\n"
        "[Event \"A \\\"quoted\\\" event\"]\n[White \"W\"]\n[Result \"1-0\"]\n\n"
        "1.e4 {the king's pawn} e5 (1... c5 2. Nf3 {a comment (with brackets)} (2. c3)) "
        "2. Nf3 $1 Nc6!? ; to the end of the line\n"
        "3. Bb5 a6 1-0\n"
        "[Event \"second\"]\n\n1. d4 d5 *\n"
        "[Event \"third, no result\"]\n\n1. c4\n";
    std::string error;
    const std::vector<PgnGame> games = readPgn(text, &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].event, "A \"quoted\" event");
    EXPECT_EQ(games[0].result, "1-0");
    // Only the main line counts: e4 e5 Nf3 Nc6 Bb5 a6. The moves in brackets, one variation nested
    // in another, must not be added, nor may the brackets inside a comment end the variation.
    ASSERT_EQ(games[0].moves.size(), 6u);
    Position pos;
    for (Move m : games[0].moves) pos.makeMove(m);
    EXPECT_EQ(pos.fen(), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4");
    EXPECT_EQ(games[1].moves.size(), 2u);
    EXPECT_EQ(games[2].event, "third, no result");
    // The text ends without a result, and the game is still kept with its one move.
    EXPECT_EQ(games[2].moves.size(), 1u);
}

TEST(Pgn, AnIllegalMoveOrPositionEndsTheReadingWithTheGamesBefore) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1. e4 e5 *\n\n1. e4 e4 *\n", "game 2: move e4 is not legal"},
        {"[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*\n", "game 1: FEN"},
        {"[Event \"open", "game 1: a tag is not closed"},
        {"1. Nf3 Nf6 2. e3 Qh5 *", "game 1: move Qh5"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto games = readPgn(c.text, &error);
        // Searching backwards from index 0 can match only at the start, so this asks whether the
        // message begins with the expected text; details may follow it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        // The comparison gives 1 for the first case, whose first game is complete before the
        // second fails, and 0 for the others, which fail in their first game.
        EXPECT_EQ(games.size(), std::string(c.text).find("\n\n1. e4 e4") != std::string::npos)
            << c.text;
    }
}

}  // namespace
