// Which sets a proven position belongs in, from the engine's two best lines and the themes
// of the best one.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "chess/position.h"
#include "tools/puzzlegen/analysis.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

// The sets the position fits, the one that should take it first; empty when it is no
// puzzle (no unique winning, mating or saving first move).
std::vector<int> fittingSets(const chess::Position& pos, const Analysis& a, const Themes& t);

// The sets of a position whose first move is proven to be the only one that mates in n and
// none sooner, with the themes of its mating line; empty when the line does not mate in n.
std::vector<int> provenMateSets(const chess::Position& pos, int n, const Themes& t);

// Whether the themes of a stored puzzle's line still show what its set promises: the
// pattern or length of a mate, the theme of a tactic (a defence and a basic ending, judged
// otherwise, always do).
bool showsSetTheme(int set, const chess::Position& pos, int mate, const Themes& t);

// Whether a deeper search still proves a puzzle of the set: the same mate length (mate > 0)
// or the same kind of unique winning or saving first move (a win that turns out to mate
// counts), and no other first move as good.
bool stillHolds(int set, int mate, const Analysis& deeper);

// The same with a tactic's thresholds raised by a margin: what the confirming search before
// acceptance must show, so that a deeper check later still finds it holding.
bool confirms(int set, int mate, const Analysis& deeper);

// Whether a screening search shows something worth the full search.
bool worthProving(const Analysis& quick);

// Whether a candidate worthProving passes is clear enough for the third recipe: every mate and
// every defence, and a win only when every other move stands well below it.
bool clearEnough(const Analysis& quick);

// Whether a short search before the screening one finds anything in the position: two
// first moves far apart, a mate, a score that is far from even, or a single legal move.
bool worthScreening(const Analysis& pre);

// The sets the full search of a candidate worth proving may place it in, from the screening
// search and the themes of its line.
std::vector<int> candidateSets(const Analysis& quick, const Themes& t);

// The most moves, up to n, a mate may take and still fit a set not in `full` (a mate of up to
// four moves fits its length's set and the pattern sets, a longer one the long mates); 0 when
// none has room.
int longestMateWithRoom(int n, const std::set<int>& full);

// Whether a job of the fourth recipe looks for its game's mates alone: while a set of mates
// up to five moves has room, all jobs but every kTacticsEvery-th, and all of them once no set
// of tactics has room. The search before the screen shows a game's mates and the exact search
// proves them, where a tactic costs two long engine searches.
constexpr int64_t kTacticsEvery = 8;
bool matesOnlyJob(int64_t job, const std::set<int>& full);

// Whether the second-best first move of the screening search throws the game away: a
// position a weaker player reaches, with a tactic for the other side.
bool runnerUpBlunders(const Analysis& quick);

}  // namespace puzzlegen
