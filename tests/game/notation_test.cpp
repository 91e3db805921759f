/*
 * Pins the fixed columns of a move's text record, where a space stands for a missing part.
 */
#include "game/notation.h"

#include <gtest/gtest.h>

using namespace game;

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
