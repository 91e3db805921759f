// The command loop: what each command prints, in the form the app parses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine_harness.h"
#include "uci/params.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the rest of the line after the first `marker` in `block`. A missing marker gives
// "<missing>", so an absent label is not taken for an empty value. On a last line without a line
// end the count becomes huge, and substr stops at the end of the block.
std::string lineAfter(const std::string& block, const std::string& marker) {
    auto p = block.find(marker);
    if (p == std::string::npos) return "<missing>";
    return block.substr(p + marker.size(), block.find('\n', p) - p - marker.size());
}

// The whole "d" block arrives as one output entry with line ends inside it, so lineAfter can
// search it. Anything printed before the call is lost to the clear.
std::string display(EngineHarness& h) {
    h.clear();
    h.send("d");
    auto out = h.output();
    return out.empty() ? "" : out.back();
}

TEST(Display, PrintsFenCheckersAndLegalMoves) {
    EngineHarness h;
    h.send("position startpos moves e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7");
    std::string d = display(h);
    EXPECT_EQ(lineAfter(d, "Fen: "),
              "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4");
    EXPECT_EQ(lineAfter(d, "Checkers:"), " f7");
    EXPECT_EQ(lineAfter(d, "Legal moves:"), " ");  // mated: one space, then the line end
    EXPECT_LT(d.find("Fen:"), d.find("Checkers:"));
    EXPECT_LT(d.find("Checkers:"), d.find("Legal moves:"));

    h.send("position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    d = display(h);
    EXPECT_EQ(lineAfter(d, "Checkers:"), "");
    std::istringstream moves(lineAfter(d, "Legal moves: "));
    int n = 0;
    bool castles = false;
    // Fifteen moves: nine for the rook (h2 to h8, g1, f1), five king steps, and castling, written
    // as the king's two-square step e1g1.
    for (std::string m; moves >> m; ++n) castles |= m == "e1g1";
    EXPECT_EQ(n, 15);
    EXPECT_TRUE(castles);
}

TEST(Display, DoubleCheckListsBothCheckers) {
    EngineHarness h;
    h.send("position fen 4k3/8/8/8/1b6/8/4r3/4K3 w - - 0 1");
    // The rook on e2 and the bishop on b4 both attack e1. They are expected in board order from
    // the first rank up, so e2 comes first.
    EXPECT_EQ(lineAfter(display(h), "Checkers:"), " e2 b4");
}

TEST(Position, MoveListStopsAtTheFirstTokenThatIsNotALegalMove) {
    EngineHarness h;
    // Each pair is a command and the FEN expected after it. Legal moves before the bad token stay
    // played, and a legal one after it, such as e7e5, is not. a7a8 without a promotion letter is
    // not legal, so e8d7 is dropped too, while a7a8n plays and lets e8d7 follow. After e2e4 the en
    // passant field is "-", as no black pawn can capture on e3. The last FEN lacks both counters,
    // which then read 0 and 1.
    const char* cases[][2] = {
        {"position startpos moves e2e4 (none e7e5",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"position startpos moves e2e4 e2e4 e7e5",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"position startpos moves e2e5",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8 e8d7",
         "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"},
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8n e8d7",
         "N7/3k4/8/8/8/8/8/4K3 w - - 1 2"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    };
    for (auto& c : cases) {
        h.send(c[0]);
        EXPECT_EQ(lineAfter(display(h), "Fen: "), c[1]) << c[0];
    }
}

// The engine says where it stopped playing the list, as it says why it rejects a FEN.
TEST(Position, AMoveListCutAtAnIllegalMoveSaysWhere) {
    // Moves are counted from 1. An illegal move of the right form, e1e3, is repeated in the
    // message; zz and "Checkers:" are not, which keeps words the app searches for out of an info
    // line.
    const char* cases[][2] = {
        {"position startpos moves e2e4 e7e5 e1e3 g8f6",
         "info string move 3 e1e3 is not legal there; the moves from it on are not played"},
        {"position startpos moves e2e4 zz",
         "info string move 2 is not legal there; the moves from it on are not played"},
        {"position startpos moves Checkers:",
         "info string move 1 is not legal there; the moves from it on are not played"},
    };
    EngineHarness h;
    for (auto& [line, said] : cases) {
        h.clear();
        h.send(line);
        EXPECT_EQ(h.output(), std::vector<std::string>{said}) << line;
    }
    h.clear();
    h.send("position startpos moves e2e4 e7e5");
    EXPECT_EQ(h.output(), std::vector<std::string>{});
}

// A rejected position never leaves the engine on the one before: until a valid position
// arrives it has no move to list or to play.
TEST(Position, ARejectedPositionSaysWhyAndLeavesNoPosition) {
    // The lines fail on different grounds, from a missing rank, king or field value to a pawn on
    // the last rank or an unknown keyword. A move list after a bad FEN does not rescue it.
    const char* bad[] = {
        "position fen",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq j9 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "position fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",  // black, not to move, is in check
        "position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1 moves e1d1",
        "position fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "position fen QQQQkQQQ/QQQQQQQQ/8/8/8/8/8/4K3 w - - 0 1",
        "position sideways",
    };
    EngineHarness h;
    for (const char* line : bad) {
        // A valid position is loaded before each bad line; if the bad line left it in place, its
        // "Fen: " line would show up below.
        h.send("position startpos moves g1f3");
        h.clear();
        h.send(line);
        auto out = h.output();
        ASSERT_EQ(out.size(), 1u) << line;
        EXPECT_EQ(out[0].rfind("info string ", 0), 0u) << line;
        std::string d = display(h);
        EXPECT_EQ(d.find("Fen: "), std::string::npos) << line;
        // The labels are still printed without a position. lineAfter would give "<missing>"
        // otherwise, so these two checks cover the label and its empty value at once.
        EXPECT_EQ(lineAfter(d, "Checkers:"), "") << line;
        EXPECT_EQ(lineAfter(d, "Legal moves:"), " ") << line;
        const char* answers[][2] = {{"go depth 5", "bestmove (none) ponder (none)"},
                                    {"go movetime 50", "bestmove (none) ponder (none)"},
                                    {"go perft 2", "Nodes searched: 0"}};
        for (auto& [go, expected] : answers) {
            h.clear();
            h.send(go);
            h.raw().waitForSearch();
            auto said = h.output();
            EXPECT_NE(std::find(said.begin(), said.end(), expected), said.end())
                << line << ", " << go;
        }
    }
    // A ponder search of no position still answers only when stopped.
    h.clear();
    h.send("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(h.waitFor("bestmove", 0));
    h.send("stop");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 1000, &line));
    EXPECT_EQ(line, "bestmove (none) ponder (none)");
    // The next valid position is taken as it comes.
    h.send("position fen 4k3/8/8/8/8/8/4R3/4K3 b - - 0 1 moves e8f8");
    std::string d = display(h);
    EXPECT_EQ(lineAfter(d, "Fen: "), "5k2/8/8/8/8/8/4R3/4K3 w - - 1 2");
    EXPECT_NE(lineAfter(d, "Legal moves:"), " ");
}

// A line as long as the limit allows, of legal moves that keep repeating, and a longer one.
TEST(Position, TheLongestLineIsPlayedAndALongerOneIsRefusedWhole) {
    // Four knight moves that bring back the starting board, 20 characters a round. Only whole
    // rounds are added, so the final board is known whatever the limit is.
    const std::string shuffle = " g1f3 g8f6 f3g1 f6g8";
    std::string longest = "position startpos moves";
    while (longest.size() + shuffle.size() <= eng::MAX_LINE_BYTES) longest += shuffle;
    const std::string tooLong = longest + shuffle;
    std::istringstream in(longest + "\n" + tooLong + "\nisready\n");
    std::string line;
    bool cut = true;

    EngineHarness h;
    ASSERT_TRUE(eng::readCommandLine(in, line, cut));
    EXPECT_FALSE(cut);
    h.send(line);
    // "position startpos moves" is 23 characters and each move takes 5 with its space. Knight
    // moves reset neither the halfmove clock nor the castling rights, so the clock equals the
    // plies: three rounds, 60 characters, would be 12 plies and end in "12 7".
    const int plies = int((longest.size() - 23) / 5);
    EXPECT_EQ(lineAfter(display(h), "Fen: "),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - " + std::to_string(plies) +
                  " " + std::to_string(1 + plies / 2));
    h.send("go depth 4");
    ASSERT_TRUE(h.waitFor("bestmove", 20000));

    ASSERT_TRUE(eng::readCommandLine(in, line, cut));
    EXPECT_TRUE(cut);
    // A line over the limit is kept up to exactly the limit, with `cut` set. The kept part still
    // reads as a position command, so the flag must go to handle with it.
    EXPECT_EQ(line.size(), eng::MAX_LINE_BYTES);
    h.clear();
    EXPECT_TRUE(h.raw().handle(line, cut));
    auto out = h.output();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("info string line longer than", 0), 0u) << out[0];
    EXPECT_EQ(lineAfter(display(h), "Legal moves:"), " ");

    // The rest of the long line was dropped by the read before; otherwise it would come back here
    // as a command of its own.
    ASSERT_TRUE(eng::readCommandLine(in, line, cut));
    EXPECT_EQ(line, "isready");
    EXPECT_FALSE(cut);
    EXPECT_FALSE(eng::readCommandLine(in, line, cut));
}

struct BestMoveCase {
    const char* position;
    const char* expected;  // the whole best-move line, or a prefix ending in "ponder "
};

// Search answers carry both words; "(none)" only where the game ends.
TEST(Go, BestMoveLineAlwaysCarriesBothWords) {
    const BestMoveCase cases[] = {
        // Side to move is mated: nothing to play.
        {"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "bestmove (none) ponder (none)"},
        // Side to move is stalemated.
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "bestmove (none) ponder (none)"},
        // The move mates: no reply.
        {"position fen 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "bestmove f1f8 ponder (none)"},
        // Only move, a reply exists.
        {"position fen k7/8/1K6/8/8/8/8/7R b - - 0 1", "bestmove a8b8 ponder "},
    };
    for (const auto& c : cases) {
        EngineHarness h;
        h.send(c.position);
        h.send("go depth 6");
        std::string line;
        ASSERT_TRUE(h.waitFor("bestmove", 20000, &line)) << c.position;
        EXPECT_EQ(line.substr(0, std::strlen(c.expected)), c.expected) << c.position;
        std::istringstream in(line);
        std::string w1, move, w2, reply, extra;
        in >> w1 >> move >> w2 >> reply;
        EXPECT_EQ(w2, "ponder") << line;
        EXPECT_FALSE(reply.empty()) << line;
        EXPECT_FALSE(in >> extra) << line;
    }
}

TEST(Go, SearchmovesChoosesAmongTheMovesGiven) {
    // The move list ends at the next go keyword, so "depth 6" after it is not read as moves, and
    // the list may also come last.
    const char* cases[][3] = {
        {"position startpos", "go searchmoves g1f3 b1c3 depth 6", "g1f3 b1c3"},
        // Mate in one on a8, left out: the rook is asked to choose between two quiet moves.
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go depth 4 searchmoves a1b1 a1c1",
         "a1b1 a1c1"},
        {"position startpos", "go searchmoves e2e4 depth 3", "e2e4"},
    };
    EngineHarness h;
    for (auto& [position, go, allowed] : cases) {
        h.send(position);
        // Drops the previous case's best move, which waitFor would otherwise find at once.
        h.clear();
        h.send(go);
        std::string line;
        ASSERT_TRUE(h.waitFor("bestmove ", 20000, &line)) << go;
        std::istringstream words(line);
        std::string word, move;
        words >> word >> move;
        EXPECT_NE(std::string(allowed).find(move), std::string::npos) << go << ": " << line;
    }
}

// A "go" that cannot be read is answered at once, with the reason, as one of no position.
TEST(Go, AMalformedGoIsRefusedAndAnsweredAtOnce) {
    // Words are counted after "go", so in "go depth 5 sideways" the odd one is word 3.
    // "searchmoves depth 3" names no move because depth is read as the next keyword. Even with
    // ponder, a bad depth is answered at once instead of waiting for stop.
    const char* cases[][2] = {
        {"go depth abc", "depth needs a whole number"},
        {"go perft abc", "perft needs a whole number"},
        {"go depth", "depth needs a whole number"},
        {"go movetime 12x", "movetime needs a whole number"},
        {"go searchmoves zz", "searchmoves: move 1 is not legal here"},
        {"go searchmoves g1f3 e2e5 depth 3", "searchmoves: move 2 e2e5 is not legal here"},
        {"go searchmoves", "searchmoves needs at least one move"},
        {"go searchmoves depth 3", "searchmoves needs at least one move"},
        {"go depth 5 sideways", "word 3 is no part of go"},
        {"go ponder depth x", "depth needs a whole number"},
    };
    EngineHarness h;
    h.send("position startpos");
    for (auto& [go, why] : cases) {
        h.clear();
        h.send(go);
        // The answer is printed before "go" returns: no search runs.
        EXPECT_EQ(h.output(),
                  (std::vector<std::string>{std::string("info string go refused: ") + why,
                                            "bestmove (none) ponder (none)"}))
            << go;
        h.raw().waitForSearch();
    }
}

TEST(Go, ReplyIsGivenEvenWhenTheSearchIsStoppedAtOnce) {
    EngineHarness h;
    h.send("position startpos");
    h.send("go infinite");
    // Stop may arrive before the first iteration is complete. The engine must still name a move
    // and a reply, as the check for "(none)" covers both.
    h.send("stop");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 2000, &line));
    EXPECT_EQ(line.find("(none)"), std::string::npos) << line;
}

TEST(Go, StopEndsAnInfiniteSearchWithinMilliseconds) {
    EngineHarness h;
    h.send("position startpos moves e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6");
    h.send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(h.waitFor("bestmove", 0));
    auto t0 = Clock::now();
    h.send("stop");
    ASSERT_TRUE(h.waitFor("bestmove", 1000));
    // Informational only: ctest never asserts times, the bench measures them.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    RecordProperty("stop_ms", int(ms));
}

// Gives N of the last line starting "info depth N", or 0 if there is none. An "info string" line
// drops out because its second word is not "depth".
int lastInfoDepth(const std::vector<std::string>& out) {
    int depth = 0;
    for (const auto& l : out) {
        std::istringstream in(l);
        std::string a, b;
        int d = 0;
        if (in >> a >> b >> d && a == "info" && b == "depth") depth = d;
    }
    return depth;
}

TEST(Ponder, NoAnswerUntilPonderhitThenFinishAtTheLastGoDepth) {
    EngineHarness h;
    h.send("position startpos moves e2e4");
    // Sets the depth that the ponderhit below uses, since "go ponder" carries none.
    h.send("go depth 7");
    ASSERT_TRUE(h.waitFor("bestmove", 20000));
    h.send("position startpos moves e2e4 e7e5 g1f3");
    // Drops the output of the depth 7 search; its best move and info lines would otherwise answer
    // for the ponder search.
    h.clear();
    h.send("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(h.waitFor("bestmove", 0)) << "a ponder search answers only after ponderhit";
    h.send("ponderhit");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 20000, &line));
    // The ponder search ran beyond depth 7 in 200 ms, so it answers with what it has.
    EXPECT_GE(lastInfoDepth(h.output()), 7);
    EXPECT_NE(line.find(" ponder "), std::string::npos);
}

TEST(Ponder, PonderhitBeforeTheDepthIsReachedSearchesOnToThatDepth) {
    EngineHarness h;
    h.send("position startpos");
    h.send("go depth 12");
    ASSERT_TRUE(h.waitFor("bestmove", 60000));
    h.send("position startpos moves d2d4 d7d5 c2c4");
    h.clear();
    h.send("go ponder");
    h.send("ponderhit");
    ASSERT_TRUE(h.waitFor("bestmove", 60000));
    // With ponderhit sent at once, the search goes on to the depth of the last go and ends there,
    // hence equality and not "at least" as in the test above.
    EXPECT_EQ(lastInfoDepth(h.output()), 12);
}

TEST(Ponder, StopAnswersAPonderSearch) {
    EngineHarness h;
    h.send("position startpos moves e2e4 e7e5");
    h.send("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h.send("stop");
    ASSERT_TRUE(h.waitFor("bestmove", 1000));
    // A later ponderhit without a search is ignored.
    size_t n = h.count();
    h.send("ponderhit");
    h.send("stop");
    EXPECT_EQ(h.count(), n);
}

// "bench 99999" (clamped to depth 30) would run for hours: it is answered like a search.
TEST(Bench, IsreadyStopAndQuitAreAnsweredWhileABenchRuns) {
    EngineHarness h;
    h.send("bench 99999");
    h.send("isready");
    std::string line;
    ASSERT_TRUE(h.waitFor("readyok", 1000));
    EXPECT_FALSE(h.waitFor("Nodes searched", 0)) << "the bench ran on the thread reading commands";
    h.send("stop");  // returns once the bench has ended
    // Timeout 0 is enough because stop waited for the bench. A stopped bench still prints its
    // total.
    ASSERT_TRUE(h.waitFor("Nodes searched  : ", 0, &line));
    EXPECT_FALSE(h.waitFor("Position 18/18", 0));
    // The engine goes on as before: a search, then a bench that "quit" ends.
    h.send("position startpos");
    h.send("go depth 3");
    ASSERT_TRUE(h.waitFor("bestmove", 5000));
    h.send("bench 30");
    // handle is called directly for its result: false where other commands give true. The depth 30
    // bench was only just started and must not hold up quitting.
    EXPECT_FALSE(h.raw().handle("quit"));
}

TEST(Bench, ABenchRunToItsEndReportsEveryPosition) {
    EngineHarness h;
    h.send("bench 1");
    h.raw().waitForSearch();
    std::string line;
    EXPECT_TRUE(h.waitFor("Position 18/18", 0));
    ASSERT_TRUE(h.waitFor("Nodes searched  : ", 0, &line));
    // The label "Nodes searched  : " is 18 characters long, so the number starts at index 18. The
    // other 18 is the count of positions: more than one node each on average.
    EXPECT_GT(std::stoll(line.substr(18)), 18);
}

// The nodes of a bench at depth 6, which clears the hash and histories before each position.
long long benchNodes(EngineHarness& h) {
    // Without the clear, waitFor could pick up the total of an earlier bench.
    h.clear();
    h.send("bench 6");
    h.raw().waitForSearch();
    std::string line;
    return h.waitFor("Nodes searched  : ", 0, &line) ? std::stoll(line.substr(18)) : -1;
}

TEST(SearchOptions, TheMarginsAreSetByNameHeldToTheirRangesAndNotListed) {
    EngineHarness h;
    h.send("uci");
    ASSERT_TRUE(h.waitFor("uciok", 1000));
    for (const auto& l : h.output())
        for (int i = 0; i < eng::PARAM_COUNT; ++i)
            EXPECT_EQ(l.find(eng::TUNABLES[i].name), std::string::npos) << l;

    // With the hash and histories cleared, equal settings give equal node counts, so the count
    // serves as a fingerprint of the margins in force.
    const long long defaults = benchNodes(h);
    h.send("setoption name LmrBase value 150");
    const long long changed = benchNodes(h);
    EXPECT_NE(changed, defaults);
    // The lower case name must reach the same setting, and putting the default back must restore
    // the default count.
    h.send("setoption name lmrbase value " + std::to_string(eng::SearchParams{}.lmrBase));
    EXPECT_EQ(benchNodes(h), defaults);
    h.send("setoption name LmrBase value 200");
    const long long top = benchNodes(h);
    // Values above the range must search as 200 does. The second has 20 digits, more than a 64-bit
    // integer holds, so an overflow must not turn it into some other value.
    for (const char* value : {"100000", "99999999999999999999"}) {
        h.send("setoption name LmrBase value " + std::string(value));
        EXPECT_EQ(benchNodes(h), top) << value;
    }
    // Values that are no number leave the last setting in force.
    for (const char* value : {"x", "", "-"}) {
        h.send("setoption name LmrBase value " + std::string(value));
        EXPECT_EQ(benchNodes(h), top) << value;
    }
}

TEST(Perft, DividePrintsEachMoveAndTheTotal) {
    EngineHarness h;
    h.send("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    h.send("go perft 3");
    std::string total;
    ASSERT_TRUE(h.waitFor("Nodes searched: ", 20000, &total));
    EXPECT_EQ(total, "Nodes searched: 97862");
    int moves = 0;
    // A divide line has ": " after four characters, as in "e2e4: ", or five with a promotion
    // letter. In the total line it comes at index 14, so that line is not counted.
    for (const auto& l : h.output()) moves += l.find(": ") == 4 || l.find(": ") == 5;
    EXPECT_EQ(moves, 48);
}

// Garbage and edge lines never crash, hang or print the words the app looks for.
TEST(Robustness, OddLinesAreAnsweredSafely) {
    // Some lines contain the app's own words, so an engine that repeats its input in an error
    // message is caught below. Others have missing, negative or oversized numbers.
    const std::string lines[] = {
        "",
        "   ",
        "\r",
        "bestmove e2e4 ponder e7e5",
        "Checkers: Legal moves:",
        "go depth",
        "go depth -5",
        "go depth 99999999999999999999",
        "go movetime x",
        "go nodes 0",
        "go wtime -100 btime 0",
        "go perft 0",
        "ponderhit",
        "stop",
        "setoption name Hash value 0",
        "setoption name Hash value 100000",
        "setoption",
        "setoption name H\xC3\xA4sh value 64",  // bytes above 127 in the name
        "setoption name \xFF\x80 value 1",
        "position fen moves e2e4",
        "position startpos moves",
        "position startpos moves zzzz",
        std::string(5000, 'x'),
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "isready",
        "ucinewgame",
        "go ponder",
        "ponderhit",
        "d",
        "stop",
    };
    EngineHarness h;
    for (const std::string& l : lines) {
        h.send(l);
        // Each go is stopped at once, so no search holds up the next lines. The "ponderhit" after
        // "go ponder" therefore meets an engine with no search running.
        if (l.rfind("go", 0) == 0) h.send("stop");
    }
    h.send("isready");
    ASSERT_TRUE(h.waitFor("readyok", 5000));
    for (const auto& out : h.output()) {
        bool answer = out.rfind("bestmove ", 0) == 0;
        bool printout = !out.empty() && out[0] == '\n';  // the block "d" prints
        if (!answer && !printout) {
            EXPECT_EQ(out.find("bestmove"), std::string::npos) << out;
            EXPECT_EQ(out.find("ponder"), std::string::npos) << out;
            EXPECT_EQ(out.find("Checkers:"), std::string::npos) << out;
            EXPECT_EQ(out.find("Legal moves:"), std::string::npos) << out;
        }
    }
}

}  // namespace
