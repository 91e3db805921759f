/*
 * Checks how moves are written as text: an applied move becomes an eight-character record, a
 * record becomes short algebraic notation, and records are appended to a numbered move list. The
 * record is read by column, so the blanks in the samples count.
 */
#include "game/notation.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Notation, ShortAlgebraicOfRecords) {
    struct Case {
        // Columns are piece, from, to, captured piece, mark, check: "Pb7a8rN " is a pawn b7 to a8
        // taking a rook and becoming a knight.
        const char* record;
        const char* text;
    } cases[] = {
        {"Pe2e4   ", "e4"},   {"Ng1f3   ", "Nf3"},    {"Pe4d5p  ", "exd5"}, {"Pe7e8 Q+", "e8=Q+"},
        {"Ke1g1 K ", "0-0"},  {"ke8c8 q ", "0-0-0"},  {"Ke1g1 K+", "0-0"},  {"Pe5d6 G ", "exd6"},
        {"pd4e3 g ", "dxe3"}, {"Pb7a8rN ", "bxa8=N"}, {"Qd1h5  +", "Qh5+"}, {"rh8h1R  ", "Rxh1"},
        {"Ke1f1   ", "Kf1"},  {"Kg1e1   ", "Ke1"},    {"pa2a1 q ", "a1=Q"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortAlgebraic(c.record), c.text) << c.record;
}

TEST(Notation, RecordOfAnAppliedMove) {
    MoveEffect e;
    e.from = {2, 7};
    e.to = {1, 8};
    e.moved = 'P';
    e.captured = 'r';
    e.mark = 'N';
    EXPECT_EQ(moveRecord(e, false), "Pb7a8rN ");
    e.captured = 0;
    EXPECT_EQ(moveRecord(e, true), "Pb7a8 N+");
}

TEST(Notation, MoveListNumbersFromOneWhiteFirst) {
    EXPECT_EQ(moveListEntry("Ng1f3   ", true, 12), " 12.Nf3");
    EXPECT_EQ(moveListEntry("ng8f6   ", false, 12), " Nf6");
    EXPECT_EQ(moveListText(" 1.e4 e5", {"Ng1f3   ", "nb8c6   ", "Bf1b5   "}),
              " 1.e4 e5 1.Nf3 Nc6 2.Bb5");
    EXPECT_EQ(moveListText("", {}), "");
}
