/*
 * Checks how a puzzle line is stored and read back, and what the set tables answer. plainLine
 * frames a FEN with a marker in front and two checksum characters behind, scrambleLine turns that
 * into the stored bytes, and scramble, hasValidFrame and bodyOf lead back to the FEN. Stored lines
 * are separated by line feeds, so keys and lines that would scramble to one have to be refused.
 */
#include "puzzles/puzzle_file.h"

#include <gtest/gtest.h>

#include "puzzles/puzzle_sets.h"

namespace {

const std::string kFen = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";

TEST(PuzzleFile, ALineRoundTripsThroughItsStoredForm) {
    std::string plain = puzzle::plainLine(kFen);
    EXPECT_EQ(plain.front(), puzzle::kMarker);
    EXPECT_EQ(plain.size(), kFen.size() + 3);
    EXPECT_TRUE(puzzle::hasValidFrame(plain));

    std::optional<std::string> stored = puzzle::scrambleLine(plain);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find('\n'), std::string::npos);
    EXPECT_NE(*stored, plain);
    // Each stored byte is the key minus the plain byte, modulo 256. As k - (k - p) = p, the same
    // scramble call also undoes itself, which the two checks after the loop use.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>((*stored)[i]),
                  (puzzle::kKey - static_cast<unsigned char>(plain[i])) & 0xFF);
    EXPECT_EQ(puzzle::scramble(*stored), plain);
    EXPECT_EQ(puzzle::bodyOf(puzzle::scramble(*stored)), kFen);
}

TEST(PuzzleFile, TheChecksumCatchesAChangedByte) {
    std::string plain = puzzle::plainLine(kFen);
    for (size_t i = 0; i < plain.size(); ++i) {
        std::string damaged = plain;
        // The new character must differ from the old one, or the line would still be valid: hence
        // 'y' where an 'x' already stands. The loop covers the marker and the checksum too.
        damaged[i] = damaged[i] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(puzzle::hasValidFrame(damaged)) << i;
    }
    EXPECT_FALSE(puzzle::hasValidFrame("@1"));
    EXPECT_FALSE(puzzle::hasValidFrame(""));
}

TEST(PuzzleFile, NoKeyOrLineThatWouldScrambleToALineFeedIsTaken) {
    EXPECT_TRUE(puzzle::isUsableKey(puzzle::kKey));
    // Each of these keys turns a byte of FEN, the marker or a checksum digit into 0x0A.
    for (char c : std::string("Pk/ -18w@af"))
        EXPECT_FALSE(puzzle::isUsableKey(static_cast<std::uint8_t>(c + '\n'))) << c;

    std::string plain = puzzle::plainLine(kFen);
    // This key is 0x50 + 0x0A = 0x5A, so every 'P' of the FEN would become 0x5A - 0x50 = 0x0A.
    EXPECT_FALSE(puzzle::scrambleLine(plain, static_cast<std::uint8_t>('P' + '\n')));
    // Under our key only the byte 0xAB becomes a line feed; no plain line holds it, or a
    // line feed of its own.
    EXPECT_FALSE(puzzle::scrambleLine(plain + "\xAB"));
    EXPECT_FALSE(puzzle::scrambleLine("@8/8\n/8"));
    // One below the refused byte, 0xAA becomes 0x0B and passes.
    EXPECT_TRUE(puzzle::scrambleLine(plain + "\xAA"));
}

TEST(PuzzleFile, LinesAreTheOnesEndedByALineFeed) {
    // The unended "five" is no line, so 5 gives nullopt just as 6 does, while the empty third line
    // exists and reads as "".
    const std::string text = "one\ntwo\n\nfour\nfive";
    struct Case {
        int n;
        std::optional<std::string_view> line;
    } cases[] = {{1, "one"}, {2, "two"}, {3, ""}, {4, "four"}, {5, {}}, {6, {}}, {0, {}}, {-1, {}}};
    for (const Case& c : cases) EXPECT_EQ(puzzle::storedLine(text, c.n), c.line) << c.n;
    EXPECT_EQ(puzzle::lineCount(text), 4);
    EXPECT_EQ(puzzle::storedLine("", 1), std::nullopt);

    std::vector<std::string> seen;
    puzzle::forEachStoredLine(text, [&](int n, std::string_view l) {
        seen.push_back(std::to_string(n) + ":" + std::string(l));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1:one", "2:two", "3:", "4:four"}));
}

TEST(PuzzleFile, AShortLineHasNoBody) {
    for (const char* line : {"", "@", "@x", "ab"}) EXPECT_EQ(puzzle::bodyOf(line), "") << line;
    // Four characters less the marker and two checksum characters leave one.
    EXPECT_EQ(puzzle::bodyOf("@k00"), "k");
}

TEST(PuzzleSets, CountsTitlesAndListsFollowTheSetNumbers) {
    int total = 0;
    for (auto group : {puzzle::menuSets(), puzzle::mateSets(), puzzle::tacticsSets()})
        for (const puzzle::SetInfo& s : group) total += s.count;
    EXPECT_EQ(total, 23801);
    EXPECT_EQ(puzzle::menuSets().size(), 4u);
    EXPECT_EQ(puzzle::mateSets().front().set, 11);
    EXPECT_EQ(puzzle::tacticsSets().back().set, 30);

    // Title numbers are the set plus 1 in list 0, less 10 in list 1 and less 20 in list 2. Sets
    // without puzzles, such as 5, 19 and 20, still get a list and a title but count 0.
    struct Case {
        int set, count, list;
        const char* title;
    } cases[] = {{1, 3592, 0, "gametitle2"}, {2, 3633, 0, "gametitle3"}, {4, 3000, 0, "gametitle5"},
                 {11, 300, 1, "messtitle1"}, {17, 201, 1, "messtitle7"}, {21, 1001, 2, "tactics1"},
                 {30, 100, 2, "tactics10"},  {5, 0, 0, "gametitle6"},    {19, 0, 1, "messtitle9"},
                 {20, 0, 2, "tactics0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::setCount(c.set), c.count) << c.set;
        EXPECT_EQ(puzzle::listOf(c.set), c.list) << c.set;
        EXPECT_EQ(puzzle::titleKey(c.set), c.title) << c.set;
    }
    EXPECT_EQ(puzzle::fileName(30), "mate30.txt");
}

}  // namespace
