// A puzzle's line in its file: written and read back, checked by the rules, readable as a
// position by the older reader, and the check of a player's move against it.
#include "puzzles/puzzle_line.h"

#include <gtest/gtest.h>

#include "chess/position.h"
#include "game/position.h"
#include "puzzles/puzzle_file.h"

namespace {

using puzzle::Line;

// Mate in two: Kc7 Ka7 Ra1#.
const std::string kMateInTwo = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
const std::string kFork = "q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1";

Line parsed(const std::string& text) {
    std::string why;
    std::optional<Line> line = puzzle::parseLineText(text, &why);
    EXPECT_TRUE(line) << text << ": " << why;
    return line.value_or(Line{});
}

TEST(PuzzleLine, ALineRoundTripsThroughItsStoredForm) {
    const Line line{kMateInTwo, {{"c6c7", {}}, {"a8a7", {}}, {"h1a1", {"h1h7"}}}, true};
    EXPECT_EQ(puzzle::lineText(line), kMateInTwo + " c6c7 a8a7 h1a1/h1h7");
    std::optional<std::string> stored = puzzle::storedFormOf(line);
    ASSERT_TRUE(stored);
    std::optional<Line> back = puzzle::readPuzzle(*stored + "\n", 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fen, kMateInTwo);
    ASSERT_EQ(back->steps.size(), 3u);
    EXPECT_EQ(back->steps[2].move, "h1a1");
    EXPECT_EQ(back->steps[2].alsoRight, std::vector<std::string>{"h1h7"});
    EXPECT_TRUE(back->mates);
}

TEST(PuzzleLine, AnOlderLineIsItsPositionAlone) {
    for (const std::string& fen : {kFork, std::string("8/8/8/8/8/8/8/K6k w - -"),
                                   std::string("8/8/8/8/8/8/8/K6k b - - 12")}) {
        std::optional<Line> line =
            puzzle::readStoredLine(*puzzle::scrambleLine(puzzle::plainLine(fen)));
        ASSERT_TRUE(line) << fen;
        EXPECT_EQ(line->fen, fen);
        EXPECT_TRUE(line->steps.empty());
        EXPECT_FALSE(line->mates);
    }
    // After a short FEN the first move is a move, not a counter.
    EXPECT_EQ(parsed("8/8/8/8/8/8/8/K6k w - - a1a2").steps.size(), 1u);
}

// The older reader took everything between marker and checksum as the FEN; the game's and
// the rules' FEN readers still find the position in a line that carries moves.
TEST(PuzzleLine, TheOlderReaderStillFindsThePosition) {
    const std::string body = kFork + " d5c7 e8d8 c7a8";
    const std::string stored = *puzzle::scrambleLine(puzzle::plainLine(body));
    const std::string plain = puzzle::scramble(stored);
    ASSERT_TRUE(puzzle::hasValidFrame(plain));
    chess::Position rules, alone;
    ASSERT_TRUE(rules.setFen(puzzle::bodyOf(plain)));
    ASSERT_TRUE(alone.setFen(kFork));
    EXPECT_EQ(rules.fen(), alone.fen());
    std::optional<game::FenPosition> game = game::readFen(puzzle::bodyOf(plain));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->board, game::readFen(kFork)->board);
    EXPECT_TRUE(game->whiteToMove);
}

TEST(PuzzleLine, WhatTheRulesRefuseIsNoPuzzle) {
    struct Case {
        std::string text, why;
    } cases[] = {
        {"", "not a legal position"},
        {"KKKKKKKK/K7/8/8/8/8/8/k7 w - - 0 1", "exactly one king"},  // nine kings
        {"P5k1/8/8/8/8/8/8/6K1 w - - 0 1", "pawn on the first or last rank"},
        {"6k1/8/8/8/8/8/8/4K3 w K - 0 1", "reads it as"},
        {kFork + " d5c7 c7a8", "move 2 (c7a8) is not legal there"},
        {kFork + " d5c7 e8d8/e8f8 c7a8", "move 2: a defence with alternatives"},
        {kFork + " d5c7/zz", "move 1 (zz) is not legal there"},
        {kFork + " d5c7 e8d8 c7a8 a8a1", "move 4 (a8a1) is not legal there"},
        {kFork + " d5c7 e8d8 c7a8 d8d7 " + std::string(3000, 'x'), "move 5 (xxxxxxxx)"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(puzzle::parseLineText(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text.substr(0, 80) << ": " << why;
    }
    std::string why;
    std::string garbled = *puzzle::storedFormOf(parsed(kFork + " d5c7"));
    garbled[4] ^= 1;
    EXPECT_FALSE(puzzle::readStoredLine(garbled, &why));
    EXPECT_EQ(why, "marker or checksum wrong");
    EXPECT_FALSE(puzzle::readPuzzle(garbled + "\n", 2, &why));
    EXPECT_EQ(why, "no line 2 (the file holds 1)");
}

TEST(PuzzleLine, TheKeyItsAlternativesAndInAMateAnyMateAtOnceAreRight) {
    // The reader takes the file's word for the alternatives (the generator proves them):
    // h1h2 here only shows that a listed one is right.
    const Line mate = parsed(kMateInTwo + " c6c7 a8a7 h1a1/h1h2");
    ASSERT_TRUE(mate.mates);
    const Line fork = parsed(kFork + " d5c7 e8d8 c7a8");
    ASSERT_FALSE(fork.mates);
    struct Case {
        const Line* line;
        size_t ply;
        const char* move;
        bool right;
    } cases[] = {
        {&mate, 0, "c6c7", true},  {&mate, 0, "h1h8", false},  // a check, not the mate in 2
        {&mate, 1, "a8a7", false},                             // the defence's place
        {&mate, 2, "h1a1", true},  {&mate, 2, "h1h2", true},   // as the line allows
        {&mate, 2, "c7d6", false},                             // not mate
        {&mate, 3, "h1a1", false},                             // past the line
        {&fork, 0, "d5c7", true},  {&fork, 0, "d5f6", false},
        {&fork, 2, "c7a8", true},  {&fork, 0, "e2e4", false},  // no such move there
        {&fork, 0, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(puzzle::isRightMove(*c.line, c.ply, c.move), c.right) << c.ply << " " << c.move;
    // The last move of a mate: another mate there is right though the line does not name it.
    const Line back = parsed("6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1 a1a8");
    EXPECT_TRUE(puzzle::isRightMove(back, 0, "b1b8"));
}

// A line built by hand rather than read: a position or an earlier step the rules refuse
// makes no move right, instead of playing on from another position.
TEST(PuzzleLine, ALineTheRulesRefuseHasNoRightMove) {
    const Line badFen{"8/8/8/8 w - - 0 1", {{"a1a2", {}}, {"a8a7", {}}, {"a2a3", {}}}, false};
    const Line badStep{kFork, {{"e2e4", {}}, {"e8d8", {}}, {"c7a8", {}}}, false};
    EXPECT_FALSE(puzzle::isRightMove(badFen, 0, "a1a2"));
    EXPECT_FALSE(puzzle::isRightMove(badStep, 2, "c7a8"));
}

}  // namespace
