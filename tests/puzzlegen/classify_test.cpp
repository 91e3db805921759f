// Which sets a proven position goes to: mates by length and pattern, tactics by theme, and
// nothing when another first move does as well; and what a screening search promises.
#include "tools/puzzlegen/classify.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

// Rows on the start position take their mates and tactics from the scores and themes they are
// given, as the board holds none. So fittingSets is expected not to check a mate in 2 or a fork
// against the board. A mate in one is the exception: claimed here, it must yield no set.
const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kBackRank = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
const char* const kTwoMates = "6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1";

// A nonzero mate is a length in moves, negative when the side to move is the one mated, and cp
// then stays 0. With mate 0, cp is the score, so {0, 0} is a level position and not a missing
// score.
struct Score {
    int mate = 0, cp = 0;
};

// Both lines get a move, because an empty second.pv is how the tests below say that there is no
// other legal move. The best move a1a8 really mates on kBackRank; on kStart it is not even legal,
// which the longer mates there do not mind.
Analysis analysis(Score best, Score second) {
    Analysis a;
    a.best.mate = best.mate;
    a.best.cp = best.cp;
    a.best.pv = {"a1a8"};
    a.second.mate = second.mate;
    a.second.cp = second.cp;
    a.second.pv = {"a1a2"};
    return a;
}

// The length of the mate in the line is kept apart from the engine's mate score, and the two must
// agree: a score of mate in 3 with mating(4) fits no set.
Themes mating(int moves) {
    Themes t;
    t.mate = true;
    t.mateMoves = moves;
    return t;
}

// The gain alone names no theme, so callers set the flags they need; winning(0) also serves for
// defences and for lost positions.
Themes winning(int gain) {
    Themes t;
    t.materialGain = gain;
    return t;
}

// The expected sets are compared as a vector, so their order counts as well as their members. An
// empty list means that the position is turned away.
struct SetCase {
    const char* name;
    const char* fen;
    Score best, second;
    Themes themes;
    std::vector<int> sets;
};

// Two tests share this table. A new row with a mate for the side to move is also run through
// provenMateSets, unless its second move mates as fast, so its sets must be right for both.
std::vector<SetCase> cases() {
    Themes backRank = mating(1);
    backRank.backRankMate = true;
    Themes backRankOnAnAttackedSquare = backRank;
    backRankOnAnAttackedSquare.sacrifice = backRankOnAnAttackedSquare.keySacrifice = true;
    Themes knightSac = mating(3);
    knightSac.knightMate = knightSac.sacrifice = knightSac.keySacrifice = true;
    // Differs from knightSac just in leaving keySacrifice unset, which costs it set 13: {14, 3} in
    // place of {14, 13, 3}.
    Themes laterSac = mating(3);
    laterSac.knightMate = laterSac.sacrifice = true;
    Themes longThemed = mating(6);
    longThemed.knightMate = true;
    Themes endgameMate = mating(5);
    endgameMate.basicEndgame = true;
    Themes fork = winning(600);
    fork.fork = fork.hangingPiece = true;
    Themes quiet = winning(0);
    quiet.quietMove = true;
    // Has the flag of the fork above but a gain of 100 against 600, and so loses even the general
    // set 4.
    Themes smallFork = winning(100);
    smallFork.fork = true;
    Themes sacrifice = winning(150);
    sacrifice.sacrifice = true;
    Themes skewer = winning(500);
    skewer.skewer = true;
    Themes skewerFromBehind = skewer;
    // The lead before the line is negative when the side to move is behind. At -200 the skewer
    // drops out of set 23 and keeps set 4.
    skewerFromBehind.leadBefore = -200;
    return {
        {"a back-rank mate in one", kBackRank, {1, 0}, {0, 0}, backRank, {12, 1}},
        {"a mate in one is no sacrifice",
         kBackRank,
         {1, 0},
         {0, 0},
         backRankOnAnAttackedSquare,
         {12, 1}},
        {"two mating moves", kTwoMates, {1, 0}, {1, 0}, mating(1), {}},
        {"a mate in one the rules do not see", kStart, {1, 0}, {0, 0}, mating(1), {}},
        {"mate in 2, the next move mates in 3", kStart, {2, 0}, {3, 0}, mating(2), {2}},
        {"mate in 3, another move as fast", kStart, {3, 0}, {3, 0}, mating(3), {}},
        {"a line that does not mate in its length", kStart, {3, 0}, {0, 0}, mating(4), {}},
        {"mate in 4", kStart, {4, 0}, {0, 200}, mating(4), {11}},
        {"knight mate after a sacrifice", kStart, {3, 0}, {0, 0}, knightSac, {14, 13, 3}},
        {"a sacrifice on a later move of the line", kStart, {3, 0}, {0, 0}, laterSac, {14, 3}},
        {"a long mate keeps no pattern", kStart, {6, 0}, {0, 0}, longThemed, {15}},
        {"a lone-king ending", kStart, {5, 0}, {0, 0}, endgameMate, {17}},
        {"a fork winning the queen", kStart, {0, 700}, {0, 50}, fork, {21, 24, 4}},
        {"a fork that nets too little", kStart, {0, 400}, {0, 50}, smallFork, {}},
        {"a quiet winning move", kStart, {0, 400}, {0, 0}, quiet, {30}},
        {"a sacrifice that wins", kStart, {0, 500}, {0, 0}, sacrifice, {29}},
        {"a skewer winning a rook", kStart, {0, 600}, {0, 0}, skewer, {23, 4}},
        {"a skewer by the side two pawns down", kStart, {0, 600}, {0, 0}, skewerFromBehind, {4}},
        {"another move wins too", kStart, {0, 700}, {0, 500}, fork, {}},
        {"the gap is too small", kStart, {0, 400}, {0, 200}, fork, {}},
        {"the only move that holds", kStart, {0, 0}, {0, -400}, winning(0), {28}},
        {"the best move loses too", kStart, {0, -200}, {0, -600}, winning(0), {}},
        {"the side to move is mated", kStart, {-2, 0}, {-1, 0}, winning(0), {}},
        {"a tactic where another move mates", kStart, {0, 900}, {4, 0}, fork, {}},
    };
}

TEST(Classify, EachPositionGoesToTheSetsItFitsInOrder) {
    for (const SetCase& c : cases()) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen));
        EXPECT_EQ(fittingSets(pos, analysis(c.best, c.second), c.themes), c.sets) << c.name;
    }
}

// A mate the exact search proves (a unique key, none sooner) goes where the engine's unique
// mate of the same length and line goes.
TEST(Classify, AProvenMateGoesToTheSetsOfTheSameMateFromTheEngine) {
    for (const SetCase& c : cases()) {
        // provenMateSets is not told of a second move, so rows turned away because of one must be
        // left out. Mate in 3 against mate in 3 is skipped; mate in 2 against mate in 3 stays,
        // since the slower mate spoils nothing. The row whose line has another length stays too
        // and must still give no set.
        if (c.best.mate <= 0 || (c.second.mate > 0 && c.second.mate <= c.best.mate)) continue;
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen));
        EXPECT_EQ(provenMateSets(pos, c.best.mate, c.themes), c.sets) << c.name;
    }
}

// The answer is the greatest length up to n that some open set could take, or 0 when there is
// none. With set 15 full, 7 falls to 4, as mates in 5 to 7 have lost their set. Set 17 is open in
// all these rows and still does not lengthen the answer.
TEST(Classify, TheLongestMateWithRoomSkipsTheLengthsWhoseSetsAreFull) {
    struct Case {
        int n;
        std::set<int> full;
        int longest;
    } const cases[] = {
        {7, {}, 7},
        {7, {15}, 4},
        {7, {11, 15}, 4},  // a mate in 4 may still have a pattern
        {7, {11, 12, 13, 14, 15, 16}, 3},
        {2, {3, 11, 15}, 2},
        {3, {1, 2, 3, 11, 12, 13, 14, 15, 16}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(longestMateWithRoom(c.n, c.full), c.longest) << c.n;
}

TEST(Classify, AJobLooksForMatesAloneWhileAMateSetHasRoomButEveryEighth) {
    // This list and the next split the 21 sets between them with no overlap. A new set belongs in
    // one of them, or the union at the end no longer stands for everything being full.
    const std::set<int> tacticsFull = {4, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    const std::set<int> matesFull = {1, 2, 3, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_TRUE(matesOnlyJob(1, {}));
    EXPECT_TRUE(matesOnlyJob(kTacticsEvery - 1, {}));
    // Job 0 counts as a multiple of kTacticsEvery, so the first job looks for tactics too.
    EXPECT_FALSE(matesOnlyJob(0, {}));
    EXPECT_FALSE(matesOnlyJob(kTacticsEvery * 3, {}));
    EXPECT_TRUE(matesOnlyJob(kTacticsEvery * 3, tacticsFull));  // no tactic wanted
    EXPECT_FALSE(matesOnlyJob(1, matesFull));
    EXPECT_TRUE(matesOnlyJob(1, {1, 2, 3, 11, 12, 13, 14, 16, 17}));  // mates in 5 and more
    std::set<int> all = tacticsFull;
    all.insert(matesFull.begin(), matesFull.end());
    EXPECT_FALSE(matesOnlyJob(0, all));
}

TEST(Classify, OneLegalMoveIsNoPuzzle) {
    chess::Position pos;
    Analysis a = analysis({0, 900}, {0, 0});
    // The empty line is what marks a lone legal move; the second score of 0 would otherwise read
    // as a level alternative.
    a.second.pv.clear();
    EXPECT_TRUE(fittingSets(pos, a, winning(900)).empty());
}

// The arguments are the set, the mate length (0 for a tactic or defence) and the new search. For
// set 4 a gap of 400 (500 against 100) holds and one of 200 (300 against 100) does not.
TEST(Classify, ADeeperSearchHoldsWhenItKeepsTheMateLengthOrTheWinningGap) {
    EXPECT_TRUE(stillHolds(2, 2, analysis({2, 0}, {0, 300})));
    EXPECT_FALSE(stillHolds(3, 3, analysis({2, 0}, {0, 0})));  // a shorter mate: no mate in 3
    EXPECT_FALSE(stillHolds(2, 2, analysis({2, 0}, {2, 0})));
    EXPECT_TRUE(stillHolds(4, 0, analysis({0, 500}, {0, 100})));
    EXPECT_FALSE(stillHolds(4, 0, analysis({0, 300}, {0, 100})));
    EXPECT_TRUE(stillHolds(28, 0, analysis({0, -50}, {0, -500})));
    EXPECT_FALSE(stillHolds(28, 0, analysis({0, -50}, {0, -100})));
    EXPECT_TRUE(stillHolds(4, 0, analysis({7, 0}, {0, 100})));  // the win turns out to mate
    // The second move's mate has cp 0, so comparing cp alone would show a gap of 900 and wrongly
    // keep the puzzle.
    EXPECT_FALSE(stillHolds(4, 0, analysis({0, 900}, {7, 0})));
}

// Each failing confirms is given the same scores as the stillHolds before it, so the margin alone
// explains the different answers.
TEST(Classify, AConfirmingSearchMustClearATacticsThresholdsWithAMargin) {
    EXPECT_TRUE(stillHolds(4, 0, analysis({0, 420}, {0, 100})));
    EXPECT_FALSE(confirms(4, 0, analysis({0, 420}, {0, 100})));
    EXPECT_TRUE(confirms(4, 0, analysis({0, 500}, {0, 100})));
    EXPECT_TRUE(stillHolds(28, 0, analysis({0, -70}, {0, -500})));
    EXPECT_FALSE(confirms(28, 0, analysis({0, -70}, {0, -500})));
    EXPECT_TRUE(confirms(3, 3, analysis({3, 0}, {0, 300})));  // mates need no margin
}

TEST(Classify, TheScreenPassesClearCutPositionsOnly) {
    EXPECT_TRUE(worthProving(analysis({2, 0}, {0, 0})));
    EXPECT_FALSE(worthProving(analysis({2, 0}, {1, 0})));
    EXPECT_TRUE(worthProving(analysis({0, 400}, {0, 0})));
    EXPECT_FALSE(worthProving(analysis({0, 400}, {0, 350})));
    // The gap of 500 is wider than the 400 that passes above; the runner-up's own 1500 is what
    // rules this out.
    EXPECT_FALSE(worthProving(analysis({0, 2000}, {0, 1500})));  // won whatever is played
    EXPECT_TRUE(worthProving(analysis({0, 0}, {0, -500})));
    EXPECT_FALSE(worthProving(analysis({0, 20}, {0, 0})));
}

// Two limits are at work. 850 against 350 fails despite its gap of 500, while 700 against 300
// passes with 400; and a gap of 250 is enough where 200 is not.
TEST(Classify, TheThirdRecipeProvesOnlyTheClearestWins) {
    EXPECT_TRUE(clearEnough(analysis({0, 700}, {0, 300})));
    EXPECT_FALSE(clearEnough(analysis({0, 850}, {0, 350})));  // the others win too much
    EXPECT_TRUE(clearEnough(analysis({0, 450}, {0, 200})));
    EXPECT_FALSE(clearEnough(analysis({0, 400}, {0, 200})));  // too close
    EXPECT_TRUE(clearEnough(analysis({0, 900}, {-2, 0})));    // every other move is mated
    // Mates and defences are proven as before.
    EXPECT_TRUE(clearEnough(analysis({3, 0}, {0, 900})));
    EXPECT_TRUE(clearEnough(analysis({0, 0}, {0, -500})));
}

TEST(Classify, TheSearchBeforeTheScreenDropsPositionsWithNothingInThem) {
    EXPECT_FALSE(worthScreening(analysis({0, 30}, {0, 0})));
    // Losing by itself does not decide: -300 against -350 is dropped for its gap of 50, while -250
    // against -600 below is kept.
    EXPECT_FALSE(worthScreening(analysis({0, -300}, {0, -350})));
    EXPECT_TRUE(worthScreening(analysis({0, 100}, {0, 0})));
    EXPECT_TRUE(worthScreening(analysis({0, -250}, {0, -600})));  // one move holds
    EXPECT_TRUE(worthScreening(analysis({7, 0}, {6, 0})));        // mates either way
    EXPECT_TRUE(worthScreening(analysis({0, 1200}, {0, 1190})));  // won: a mate may hide
    EXPECT_TRUE(worthScreening(analysis({0, -1200}, {0, -1210})));
    Analysis one = analysis({0, 0}, {0, 0});
    // With a second move, level scores would look like the dropped 30 against 0. A lone legal move
    // gets through this early search, although fittingSets later places it nowhere.
    one.second.pv.clear();
    EXPECT_TRUE(worthScreening(one));
}

// The candidates are wider than the final sets, as a full search may find a shorter mate: a mate
// in 6 seen to its end lists sets 1, 2, 3 and 11 besides 15. When the line stops early its pattern
// is unknown, so the pattern sets are listed as well.
TEST(Classify, AScreenedCandidateMayGoWhereTheFullSearchCouldPlaceIt) {
    Themes knightMate = mating(2);
    knightMate.knightMate = true;
    Themes unfinished;  // the screening line stops short of the mate
    Themes endgame = unfinished;
    endgame.basicEndgame = true;
    Themes fork = winning(600);
    fork.fork = true;
    struct Case {
        const char* name;
        Score best, second;
        Themes themes;
        std::vector<int> sets;
    } cases[] = {
        {"a knight mate in 2, or a shorter one", {2, 0}, {0, 0}, knightMate, {14, 1, 2}},
        {"a mate in 6 seen to its end", {6, 0}, {0, 0}, mating(6), {1, 2, 3, 11, 15}},
        {"a mate seen short of its end", {3, 0}, {0, 0}, unfinished, {16, 14, 12, 13, 1, 2, 3}},
        {"a lone-king ending", {9, 0}, {0, 0}, endgame, {17}},
        {"a fork", {0, 400}, {0, 0}, fork, {21, 4}},
        {"a win of nothing in particular", {0, 400}, {0, 0}, winning(0), {}},
        {"a defence", {0, 0}, {0, -500}, winning(0), {28}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(candidateSets(analysis(c.best, c.second), c.themes), c.sets) << c.name;
}

TEST(Classify, ARunnerUpMoveBlundersWhenItLosesAndFallsFarBehind) {
    EXPECT_TRUE(runnerUpBlunders(analysis({0, 0}, {0, -400})));
    // The mate must be read before cp, whose 0 would put this move just 50 behind.
    EXPECT_TRUE(runnerUpBlunders(analysis({0, 50}, {-3, 0})));      // walks into a mate
    EXPECT_TRUE(runnerUpBlunders(analysis({0, -300}, {0, -700})));  // lost, and worse
    EXPECT_FALSE(runnerUpBlunders(analysis({0, 0}, {0, -200})));
    // Falling far behind is not enough: the second move gives up a mate but is still 200 ahead.
    EXPECT_FALSE(runnerUpBlunders(analysis({3, 0}, {0, 200})));  // still ahead
    EXPECT_FALSE(runnerUpBlunders(analysis({0, -100}, {0, -300})));
    Analysis one = analysis({0, 0}, {0, 0});
    // With no second move there is nothing to blunder with, so the answer is false.
    one.second.pv.clear();
    EXPECT_FALSE(runnerUpBlunders(one));
}

}  // namespace
