/*
 * Tests the puzzle tool at two levels. The first tests call its functions directly: scrambleFile
 * turns plain text into stored lines or a list of problems, checkFile examines stored text, and
 * setOfFileName finds the set a path belongs to. The last test runs the built program through a
 * shell and judges its exit status, its printed text and the files it leaves. Its steps build on
 * each other in one temporary directory: mate40.txt, made first, is later shown, checked, compared
 * with a second file and copied under another name.
 */
#include "tools/puzzles/puzzle_tool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"
#include "tests/fixtures/test_files.h"

namespace {

// Three different legal positions, each written just as the rules write it back, or scrambleFile
// would refuse them. The f6 in the third is a real en passant square: the pawn on e5 can take the
// one on f5.
const char* const kFens[] = {
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 2 3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
};

// Frames and scrambles without asking the rules, so a test can store an illegal position or move
// under a correct checksum.
std::string storedLineOf(const std::string& fen) {
    return *puzzle::scrambleLine(puzzle::plainLine(fen)) + "\n";
}

TEST(PuzzleTool, ScramblesAPlainFileThatChecksAndReadsBack) {
    // Blank space around a FEN and Windows line ends are dropped; the last line feed may lack.
    std::string plain = std::string(kFens[0]) + "\r\n  " + kFens[1] + " \n" + kFens[2];
    puzzletool::Scrambled out = puzzletool::scrambleFile(plain);
    // The text after << is evaluated only when the assertion fails, so problems[0] is read only if
    // there is one.
    ASSERT_TRUE(out.problems.empty()) << out.problems[0].what;
    EXPECT_EQ(out.lines, 3);
    EXPECT_EQ(puzzle::lineCount(out.text), 3);
    EXPECT_EQ(out.text.back(), '\n');

    puzzletool::SeenPositions seen;
    puzzletool::Checked checked = puzzletool::checkFile(out.text, 3, "a", seen);
    EXPECT_TRUE(checked.problems.empty());
    EXPECT_EQ(checked.lines, 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(puzzle::readPuzzle(out.text, n)->fen, kFens[n - 1]);
}

TEST(PuzzleTool, RefusesAFileWithALineThatIsNoLegalPosition) {
    struct Case {
        const char* line;
        const char* why;  // part of the problem's text
    } cases[] = {
        {"", "empty line"},
        {"   ", "empty line"},
        {"hello", "not a legal position"},
        {"6k1/8/8/8/8/8/8/3K2K1 w - - 0 1", "exactly one king"},
        {"3R2k1/8/8/8/8/8/8/6K1 w - - 0 1",
         "not a legal position"},  // black, not to move, in check
        {"P5k1/8/8/8/8/8/8/6K1 w - - 0 1", "pawn on the first or last rank"},
        {"6k1/8/8/8/8/8/8/4K3 w K - 0 1", "reads it as"},     // a castling right with no rook
        {"6k1/8/8/8/8/8/4P3/4K3 w - e3 0 1", "reads it as"},  // no capture en passant there
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1 d1d9", "move 1 (d1d9) is not legal there"},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1 d1d8 g8h8", "move 2 (g8h8) is not legal"},
    };
    for (const Case& c : cases) {
        std::string plain = std::string(kFens[0]) + "\n" + c.line + "\n" + kFens[1] + "\n";
        puzzletool::Scrambled out = puzzletool::scrambleFile(plain);
        ASSERT_EQ(out.problems.size(), 1u) << c.line;
        EXPECT_EQ(out.problems[0].line, 2) << c.line;
        EXPECT_NE(out.problems[0].what.find(c.why), std::string::npos)
            << c.line << ": " << out.problems[0].what;
        // One bad line withholds the whole output, the good lines included.
        EXPECT_EQ(out.text, "") << c.line;
    }
    EXPECT_FALSE(puzzletool::scrambleFile("").problems.empty());
}

TEST(PuzzleTool, CheckFindsEveryFaultOfAStoredFile) {
    const std::string good = storedLineOf(kFens[0]) + storedLineOf(kFens[1]);
    std::string damaged = good;
    // Byte 5 of "@6k1/5ppp..." is the '5'. Scrambling subtracts from the key, so a stored byte
    // raised by one reads back as '4': still a plausible FEN, which the checksum has to catch.
    damaged[5] = static_cast<char>(damaged[5] + 1);
    // The first position again with other move counters (7 30 for 0 1), which do not make it a new
    // position.
    std::string twice = good + storedLineOf("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 7 30");
    struct Case {
        const char* name;
        std::string text;
        int expected;
        int line;  // of the first problem
        const char* what;
    } cases[] = {
        {"good", good, 2, -1, ""},
        {"any count", good, 0, -1, ""},
        {"count", good, 3, 0, "2 lines, the set has 3"},
        {"no last line feed", good + storedLineOf(kFens[2]).substr(1, 20), 2, 3, "no line feed"},
        {"damaged byte", damaged, 2, 1, "checksum"},
        {"illegal", good + storedLineOf("8/8/8/8/8/8/8/8 w - - 0 1"), 3, 3, "king"},
        {"illegal move", good + storedLineOf(std::string(kFens[2]) + " e5f6 g8f6 f6f7"), 3, 3,
         "move 3 (f6f7) is not legal"},
        {"twice", twice, 3, 3, "the position of f:1"},
    };
    for (const Case& c : cases) {
        // Fresh for each case: positions remembered from the case before would be reported as
        // repeats, as nearly all cases start with the same two lines.
        puzzletool::SeenPositions seen;
        puzzletool::Checked out = puzzletool::checkFile(c.text, c.expected, "f", seen);
        if (c.line < 0) {
            EXPECT_TRUE(out.problems.empty()) << c.name << ": " << out.problems[0].what;
            continue;
        }
        ASSERT_FALSE(out.problems.empty()) << c.name;
        EXPECT_EQ(out.problems[0].line, c.line) << c.name;
        EXPECT_NE(out.problems[0].what.find(c.what), std::string::npos)
            << c.name << ": " << out.problems[0].what;
    }
}

// Directories are ignored. 0 means the name belongs to no set: digits missing, a leading zero, or
// anything extra before ".txt" or after it.
TEST(PuzzleTool, TheSetOfAFileComesFromItsName) {
    struct Case {
        const char* path;
        int set;
    } cases[] = {{"mate2.txt", 2},     {"resources/common/mate30.txt", 30},
                 {"mate.txt", 0},      {"mate02.txt", 0},
                 {"mate2.txt.bak", 0}, {"puzzles.txt", 0},
                 {"mate2x.txt", 0},    {"dir/mate17.txt", 17}};
    for (const Case& c : cases) EXPECT_EQ(puzzletool::setOfFileName(c.path), c.set) << c.path;
}

// The tool as a user runs it.
struct ToolRun {
    // The program's exit code, or -1 if it could not be started or did not exit normally.
    int status;
    std::string out;
};
// The shell splits args at spaces, so paths in it must hold none. popen reads standard output
// alone; 2>&1 adds the error messages to the same text.
ToolRun puzzles(const std::string& args) {
    std::string command = std::string(CHESS_BIN_DIR) + "/puzzles " + args + " 2>&1";
    ToolRun r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // pclose waits for the program and returns a wait status, from which the exit code must be
    // extracted.
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(PuzzleToolProgram, ScramblesShowsAndChecksAFile) {
    TempDir dir;
    // The first puzzle carries its line.
    const std::string withLine = std::string(kFens[0]) + " d1d8";
    dir.write("plain.txt", withLine + "\n" + kFens[1] + "\n" + kFens[2] + "\n");
    // Takes a set number, a plain file and a directory, and writes mate40.txt there. 40 lies
    // beyond the last listed set, 30, so three puzzles are an acceptable count.
    ToolRun made = puzzles("scramble 40 " + dir.file("plain.txt") + " " + dir.path());
    EXPECT_EQ(made.status, 0) << made.out;
    EXPECT_NE(made.out.find("3 puzzles"), std::string::npos) << made.out;

    ToolRun shown = puzzles("show " + dir.file("mate40.txt") + " 2");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, std::string(kFens[1]) + "\n");
    ToolRun all = puzzles("show " + dir.file("mate40.txt"));
    EXPECT_EQ(all.out, withLine + "\n" + kFens[1] + "\n" + kFens[2] + "\n");
    EXPECT_EQ(puzzles("show " + dir.file("mate40.txt") + " 4").status, 1);

    ToolRun checked = puzzles("check " + dir.file("mate40.txt"));
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("3 puzzles, all good"), std::string::npos);

    // A position in two files is found in the second.
    dir.write("again.txt", std::string(kFens[2]) + "\n");
    puzzles("scramble 42 " + dir.file("again.txt") + " " + dir.path());
    ToolRun twice = puzzles("check " + dir.file("mate40.txt") + " " + dir.file("mate42.txt"));
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.out.find("mate42.txt:1: the position of " + dir.file("mate40.txt") + ":3"),
              std::string::npos)
        << twice.out;

    // Set 2 must hold 3633 puzzles.
    dir.write("mate2.txt", slurp(dir.file("mate40.txt")));
    // The expected count follows from the file name: the same three lines passed as mate40.txt.
    ToolRun wrongCount = puzzles("check " + dir.file("mate2.txt"));
    EXPECT_EQ(wrongCount.status, 1);
    EXPECT_NE(wrongCount.out.find("3 lines, the set has 3633"), std::string::npos)
        << wrongCount.out;

    dir.write("bad.txt", std::string(kFens[0]) + "\n8/8/8/8/8/8/8/8 w - - 0 1\n");
    ToolRun refused = puzzles("scramble 41 " + dir.file("bad.txt") + " " + dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("bad.txt:2:"), std::string::npos) << refused.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("mate41.txt")));

    // Status 2 stands for a command line the tool cannot use, while 1 above stood for faulty
    // puzzles or a puzzle number past the end.
    EXPECT_EQ(puzzles("scramble x " + dir.file("plain.txt")).status, 2);
    EXPECT_EQ(puzzles("").status, 2);
}

}  // namespace
