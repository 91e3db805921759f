#include "tools/puzzlegen/classify.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "chess/movegen.h"
#include "tools/puzzlegen/proof.h"
#include "tools/puzzlegen/sets.h"

namespace puzzlegen {

using namespace chess;

namespace {

// A winning first move: at least kWinningScore for the solver and kWinningGap (a minor
// piece) more than any other move; a position every move wins by more than
// kOtherMoveAtMost makes no puzzle.
constexpr int kWinningScore = 250;
constexpr int kWinningGap = 300;
constexpr int kOtherMoveAtMost = 400;
// Material a winning line must net: a minor piece, give or take a pawn's fraction.
constexpr int kMinorPieceGain = 280;
// A defence: the best move holds at least kHoldingScore, every other loses kLosingScore.
constexpr int kHoldingScore = -80;
constexpr int kLosingScore = -300;
// Themed mates are short; longer ones go to the long mates.
constexpr int kThemedMateMoves = 4;
// A deeper search that confirms a tactic before it is accepted must clear every threshold by
// this much: the deeper check after it sees a little further and often a little less.
constexpr int kConfirmMargin = 25;
// The screening search passes on anything that looks this clear-cut.
constexpr int kScreenWin = 180;
constexpr int kScreenGap = 150;
// The third recipe proves a screened win only when it stands this clear: measured, 5 of the
// 197 wins short of it passed the confirming search, against 205 of the 300 others.
constexpr int kClearOtherAtMost = 300;
constexpr int kClearGap = 250;
// The search before it passes a position whose two best moves stand this far apart or whose
// best move scores this much either way (a won position hides mates the short search misses).
constexpr int kPrescreenGap = 80;
constexpr int kPrescreenScore = 1000;

// The sets of the short mates by pattern: pawn, knight, back rank, sacrifice.
const std::vector<int> kPatternSets = {16, 14, 12, 13};

// The set of mates in n moves whatever their pattern.
int lengthSet(int n) {
    static constexpr int kByLength[] = {0, 1, 2, 3, 11};
    return n < 5 ? kByLength[n] : 15;
}

// The sets of a short mate's patterns.
std::vector<int> patternSets(const Themes& t) {
    std::vector<int> out;
    if (t.pawnMate) out.push_back(16);
    if (t.knightMate) out.push_back(14);
    if (t.backRankMate) out.push_back(12);
    // A mate in one gives nothing up, however many pieces attack the mating one; a sacrifice
    // later in the line depends on the defence, the key's does not.
    if (t.keySacrifice && t.mateMoves > 1) out.push_back(13);
    return out;
}

// Another first move mates in n or fewer.
bool anotherMateAsFast(const Analysis& a, int n) { return a.second.mate > 0 && a.second.mate <= n; }

std::vector<int> mateSets(const Position& pos, const Analysis& a, const Themes& t) {
    // Unique: no other first move mates as fast.
    if (anotherMateAsFast(a, a.best.mate)) return {};
    return provenMateSets(pos, a.best.mate, t);
}

// The sets of a winning line's themes, the scarcer first.
std::vector<int> winningThemeSets(const Themes& t) {
    std::vector<int> out;
    const bool wins = t.materialGain >= kMinorPieceGain;
    if (t.quietMove) out.push_back(30);
    if (t.promotion) out.push_back(27);
    if (wins && t.pin) out.push_back(22);
    if (wins && t.discoveredAttack) out.push_back(25);
    // A skewer by the side behind wins back what it had lost.
    if (wins && t.skewer && t.leadBefore > -kBehind) out.push_back(23);
    if (t.sacrifice && t.materialGain > 0) out.push_back(29);
    if (wins && t.fork) out.push_back(21);
    if (wins && t.hangingPiece) out.push_back(24);
    if (t.endgame) out.push_back(26);
    if (wins) out.push_back(4);
    return out;
}

std::vector<int> tacticSets(const Analysis& a, const Themes& t) {
    const int best = a.best.value(), other = a.second.value();
    if (best >= kHoldingScore && best < kWinningScore && other <= kLosingScore) return {28};
    if (best < kWinningScore || other > kOtherMoveAtMost || best - other < kWinningGap) return {};
    return winningThemeSets(t);
}

bool holdsWithMargin(int set, int mate, const Analysis& deeper, int margin) {
    const PvLine &best = deeper.best, &second = deeper.second;
    if (!best.found() || !second.found()) return false;
    if (mate > 0) return best.mate == mate && !anotherMateAsFast(deeper, mate);
    // A tactic whose first move turns out to mate still wins; another mating move does not.
    if (best.mate < 0 || second.mate > 0) return false;
    if (set == 28)
        return best.value() >= kHoldingScore + margin && second.value() <= kLosingScore - margin;
    return best.value() >= kWinningScore + margin && second.value() <= kOtherMoveAtMost - margin &&
           best.value() - second.value() >= kWinningGap + margin;
}

}  // namespace

std::vector<int> provenMateSets(const Position& pos, int n, const Themes& t) {
    // The line really mates in n.
    if (!t.mate || t.mateMoves != n) return {};
    if (n == 1 && matingMoveCount(pos) != 1) return {};
    std::vector<int> out;
    if (t.basicEndgame) out.push_back(17);
    if (n <= kThemedMateMoves) {
        std::vector<int> patterns = patternSets(t);
        out.insert(out.end(), patterns.begin(), patterns.end());
    }
    if (t.basicEndgame) return out;  // the lone-king endings belong to their own set only
    out.push_back(lengthSet(n));
    return out;
}

std::vector<int> fittingSets(const Position& pos, const Analysis& a, const Themes& t) {
    if (!a.best.found() || !a.second.found()) return {};
    if (a.best.mate > 0) return mateSets(pos, a, t);
    if (a.best.mate < 0 || a.second.mate > 0) return {};
    return tacticSets(a, t);
}

bool showsSetTheme(int set, const Position& pos, int mate, const Themes& t) {
    if (set == 28 || set == 17) return true;
    const std::vector<int> sets = mate > 0 ? provenMateSets(pos, mate, t) : winningThemeSets(t);
    return std::find(sets.begin(), sets.end(), set) != sets.end();
}

bool stillHolds(int set, int mate, const Analysis& deeper) {
    return holdsWithMargin(set, mate, deeper, 0);
}

bool confirms(int set, int mate, const Analysis& deeper) {
    return holdsWithMargin(set, mate, deeper, mate > 0 ? 0 : kConfirmMargin);
}

bool worthProving(const Analysis& quick) {
    if (!quick.best.found() || !quick.second.found()) return false;
    const int best = quick.best.value(), other = quick.second.value();
    if (quick.best.mate > 0) return !anotherMateAsFast(quick, quick.best.mate);
    if (best >= kScreenWin && other <= best - kScreenGap)
        return other <= kOtherMoveAtMost + kScreenGap;
    return best >= kHoldingScore * 2 && other <= kLosingScore + kScreenGap &&
           best - other >= kScreenGap * 2;
}

bool clearEnough(const Analysis& quick) {
    const int best = quick.best.value(), other = quick.second.value();
    if (quick.best.mate > 0 || best < kScreenWin) return true;
    return other <= kClearOtherAtMost && best - other >= kClearGap;
}

bool worthScreening(const Analysis& pre) {
    const int best = pre.best.value();
    return !pre.second.found() || pre.best.mate != 0 || std::abs(best) >= kPrescreenScore ||
           best - pre.second.value() >= kPrescreenGap;
}

std::vector<int> candidateSets(const Analysis& quick, const Themes& t) {
    if (quick.best.mate <= 0)
        return quick.best.value() < kScreenWin ? std::vector<int>{28} : winningThemeSets(t);
    if (t.basicEndgame) return {17};
    // The full search may mate sooner, by another line when this one stops short of the mate.
    const int n = quick.best.mate;
    std::vector<int> out;
    if (!t.mate)
        out = kPatternSets;
    else if (n <= kThemedMateMoves)
        out = patternSets(t);
    for (int m = 1; m <= n; ++m)
        if (std::find(out.begin(), out.end(), lengthSet(m)) == out.end())
            out.push_back(lengthSet(m));
    return out;
}

int longestMateWithRoom(int n, const std::set<int>& full) {
    auto room = [&](int set) { return !full.count(set); };
    for (; n > 0; --n)
        if (room(lengthSet(n)) ||
            (n <= kThemedMateMoves && std::any_of(kPatternSets.begin(), kPatternSets.end(), room)))
            return n;
    return 0;
}

bool matesOnlyJob(int64_t job, const std::set<int>& full) {
    if (longestMateWithRoom(kExactMateMoves, full) == 0) return false;
    if (job % kTacticsEvery != 0) return true;
    for (const puzzle::SetInfo& s : allSets())
        if (!full.count(s.set) && tacticSet(s.set)) return false;
    return true;
}

bool runnerUpBlunders(const Analysis& quick) {
    return quick.second.found() && quick.second.value() <= -kWinningScore &&
           quick.best.value() - quick.second.value() >= kWinningGap;
}

}  // namespace puzzlegen
