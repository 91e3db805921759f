// Puzzles through the desktop app with the real engine: a set's file of the test's own,
// written by the puzzles tool into a copy of the resources the app is pointed at, opened
// from the puzzle menu, played to its result against the engine's replies, and marked
// done in the chooser and in the stored preferences.
#include <cstdlib>

#include "e2e_fixture.h"
#include "tests/fixtures/resource_tree.h"

using shots::tapMove;

namespace {

// From the splash to the puzzle menu, then its entries at 480 x 800.
const std::string kToThePuzzles = "wait 2\ntap 150 440\nwait 0.5\n";
const std::string kMateInOne = "tap 240 680\nwait 0.5\n";
const std::string kMateInTwo = "tap 240 596\nwait 0.5\n";
const std::string kTactics = "tap 240 344\nwait 0.5\n";
// The tactics list's first row: its first set.
const std::string kFirstTacticsSet = "tap 240 671\nwait 0.5\n";
// The result panel's "back", the rightmost of its three buttons.
const std::string kResultBack = "tap 382 423\nwait 0.5\n";
// Waits for the engine, each well inside the app's whole run (AppRun::kPatienceMs).
const std::string kAnswered = "await 8 ponder\n";
const std::string kMated = "await 8 result\n";

struct PuzzleRun {
    const char* name;
    int set;
    std::string toSet;              // the taps from the puzzle menu to the set's chooser
    std::vector<std::string> fens;  // the set's file: puzzle n on line n
    int puzzle;                     // the row tapped, from 1
    std::vector<std::string> line;  // the user's moves and the engine's replies between
    bool turned;                    // black to move: black at the bottom
};

const PuzzleRun kRuns[] = {
    {"MateInOne",
     1,
     kMateInOne,
     {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1",
      "6k1/5ppp/8/8/8/8/r4PPP/6K1 b - - 0 1"},
     1,
     {"a1a8"},
     false},
    // 1.Ra7 leaves black only Kg8; 2.Rb8 mates.
    {"MateInTwo",
     2,
     kMateInTwo,
     {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "6k1/5ppp/8/8/8/8/r4PPP/6K1 b - - 0 1",
      "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"},
     3,
     {"a2a7", "h8g8", "b1b8"},
     false},
    // Black mates on the back rank, on the board turned for black.
    {"TacticsWithBlackToMove",
     21,
     kTactics + kFirstTacticsSet,
     {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "6k1/5ppp/8/8/8/8/r4PPP/6K1 b - - 0 1",
      "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"},
     2,
     {"a2a1"},
     true},
};

// Named in test output by its name, not its bytes.
void PrintTo(const PuzzleRun& run, std::ostream* out) { *out << run.name; }

std::string joined(const std::vector<std::string>& moves) {
    std::string out;
    for (const std::string& m : moves) out += (out.empty() ? "" : " ") + m;
    return out;
}

std::string tapOf(const std::string& move, bool turned) {
    return tapMove(move.substr(0, 2).c_str(), move.substr(2, 2).c_str(), turned);
}

// Whether `shot` shows a piece on the move's target and none on its origin.
bool showsPlayed(SDL_Surface* shot, const std::string& move, bool turned) {
    return shots::occupiedOf(shot, move.substr(0, 2) + " " + move.substr(2, 2), turned) ==
           move.substr(2, 2);
}

}  // namespace

class PuzzlePlayed : public EndToEnd, public testing::WithParamInterface<PuzzleRun> {
  protected:
    // The shipped resources with the set's file, made from its FEN lines by the puzzles
    // tool; the app started on them.
    AppStart withPuzzleSet(const PuzzleRun& run) {
        std::string plain;
        for (const std::string& fen : run.fens) plain += fen + "\n";
        std::ofstream(dir / "plain.txt") << plain;
        std::filesystem::create_directories(dir / "res/common");
        const std::string tool = "cd '" + dir.string() + "' && '" + CHESS_BIN_DIR +
                                 "/puzzles' scramble " + std::to_string(run.set) +
                                 " plain.txt res/common > tool.txt 2>&1";
        EXPECT_EQ(std::system(tool.c_str()), 0) << slurp(dir / "tool.txt");
        linkShippedResources(dir / "res");
        AppStart start = realEngine();
        start.resources = (dir / "res").string();
        return start;
    }
};

TEST_P(PuzzlePlayed, ToItsResultAndMarkedDone) {
    const PuzzleRun& run = GetParam();
    const AppStart start = withPuzzleSet(run);
    storePreferences();
    // The row, then the user's moves, each awaiting the engine's answer: a reply, and
    // after the last move none, the engine being mated.
    std::string script = kToThePuzzles + run.toSet + "tap 240 " +
                         std::to_string(690 - 60 * (run.puzzle - 1)) +
                         "\nawait 5 cmd = stop\nshot start.png\n";
    for (size_t i = 0; i < run.line.size(); i += 2)
        script += tapOf(run.line[i], run.turned) + (i + 1 < run.line.size() ? kAnswered : kMated);
    script += "shot result.png\n" + kResultBack + "shot chooser.png\n";
    ASSERT_EQ(play(script, start), 0) << log();

    // The engine was given the puzzle's position and the line up to the user's mating
    // move, which the rules judge without it.
    const std::string fen = run.fens[static_cast<size_t>(run.puzzle - 1)];
    const std::string out = log();
    const std::vector<std::string> asked(run.line.begin(), run.line.end() - 1);
    if (!asked.empty()) {
        EXPECT_NE(out.find("cmd = position fen " + fen + " moves " + run.line.front() + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("cmd = position fen " + fen + " moves " + joined(asked)),
                  std::string::npos)
            << out;
    }

    // The first and the last move, on the board as it shows them: to be played, played.
    auto started = shot("start.png");
    ASSERT_TRUE(started);
    EXPECT_FALSE(showsPlayed(started.get(), run.line.front(), run.turned));
    EXPECT_TRUE(showsPlayed(
        started.get(), run.line.front().substr(2, 2) + run.line.front().substr(0, 2), run.turned));
    auto result = shot("result.png");
    ASSERT_TRUE(result);
    EXPECT_TRUE(shots::resultPanelShown(result.get()));
    EXPECT_TRUE(showsPlayed(result.get(), run.line.back(), run.turned)) << joined(run.line);

    // Back in the chooser of the set, only the puzzle played is marked.
    auto chooser = shot("chooser.png");
    ASSERT_TRUE(chooser);
    for (int n = 1; n <= static_cast<int>(run.fens.size()); ++n)
        EXPECT_EQ(shots::doneMarkShown(chooser.get(), n), n == run.puzzle) << "row " << n;

    const std::string set = std::to_string(run.set);
    platform::Preferences p = stored();
    for (int n = 1; n <= static_cast<int>(run.fens.size()); ++n)
        EXPECT_EQ(p.getBool("no" + std::to_string(n) + "mate" + set, false), n == run.puzzle)
            << "puzzle " << n;
    EXPECT_EQ(p.getInteger("mate" + set + "done", 0), 1);
    // A puzzle leaves the game against the engine as it was: none stored, none new.
    EXPECT_EQ(p.getString("save", "?"), "?");
    EXPECT_EQ(p.getInteger("startcolor", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, PuzzlePlayed, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<PuzzleRun>& run) {
                             return std::string(run.param.name);
                         });
