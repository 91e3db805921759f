#include "tools/puzzlegen/proof.h"

#include "chess/movegen.h"
#include "chess/position.h"
#include "tools/puzzlegen/analysis.h"
#include "tools/puzzlegen/classify.h"
#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/mate_patterns.h"
#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// A mate is worth finding only where the solver is not already won: it stands less than a
// rook ahead (the lone-king endings, won by their nature, aside).
constexpr int kAlreadyWonLead = 500;
// A fork or skewer whose position mates this fast belongs to the mates.
constexpr int kMateInTacticMoves = 3;
constexpr int kForkSet = 21, kSkewerSet = 23;

std::string scoreText(const PvLine& line) {
    if (!line.found()) return "none";
    return line.pv[0] +
           (line.mate ? " mate " + std::to_string(line.mate) : " cp " + std::to_string(line.cp));
}

Judgement verdict(bool holds, std::string why, bool exact = false) {
    Judgement j;
    j.holds = holds;
    j.exact = exact;
    j.why = std::move(why);
    return j;
}

// A search from a cleared hash, the engine started first when it is not running; false, the
// engine stopped, when it does not answer.
bool engineSearch(match::EngineProcess& engine, const std::string& command, const Puzzle& p,
                  int64_t nodes, Analysis& out, const std::string& searchMoves = "") {
    if ((engine.alive() || startAnalyser(engine, command)) &&
        prove(engine, p.fen, nodes, out, searchMoves))
        return true;
    engine.stop();
    return false;
}

Judgement engineFailure() {
    Judgement j;
    j.engineFailed = true;
    j.why = "the engine does not answer";
    return j;
}

// The deeper engine search: the same first move, and the set's rule holds.
Judgement engineCheck(match::EngineProcess& engine, const std::string& command, const Puzzle& p,
                      const std::string& first, const ProofRules& rules, std::string exactPart) {
    if (rules.engineNodes == 0) return verdict(true, exactPart + "no engine search asked");
    Analysis deeper;
    if (!engineSearch(engine, command, p, rules.engineNodes, deeper)) return engineFailure();
    const bool rule =
        rules.margins ? confirms(p.set, p.mate, deeper) : stillHolds(p.set, p.mate, deeper);
    const bool holds = rule && deeper.best.pv[0] == first;
    return verdict(holds, exactPart + "engine: " + scoreText(deeper.best) + ", then " +
                              scoreText(deeper.second));
}

// The other first moves of a long mate get this many times the engine's budget: at the
// budget itself, 3 of 100 long mates kept a second key that a search twice as deep found.
constexpr int64_t kOtherKeysBudgetFactor = 8;

// No first move but the key mates within the puzzle's length. The engine spends its whole
// budget on the other moves: a MultiPV search leaves its second line too little of it to
// find a second long mate.
Judgement otherKeysCheck(match::EngineProcess& engine, const std::string& command, const Puzzle& p,
                         const Position& pos, Move key, const ProofRules& rules,
                         std::string exactPart) {
    if (rules.engineNodes == 0) return verdict(true, exactPart + "no engine search asked");
    MoveList moves;
    generateLegal<GEN_ALL>(pos, moves);
    std::string others;
    for (Move m : moves) {
        if (m == key) continue;
        if (!others.empty()) others += ' ';
        others += moveToUci(m);
    }
    if (others.empty()) return verdict(true, exactPart + "the only legal move");
    Analysis rest;
    if (!engineSearch(engine, command, p, rules.engineNodes * kOtherKeysBudgetFactor, rest, others))
        return engineFailure();
    const bool holds = !(rest.best.mate > 0 && rest.best.mate <= p.mate);
    return verdict(holds, exactPart + "engine, the other first moves: " + scoreText(rest.best));
}

// What makes a proven line no puzzle a player would sign, by the rules and the exact mate
// search alone; empty when nothing does.
std::string tasteFault(const Puzzle& p, const Position& pos, Move key) {
    if (p.mate > 0 && mateAlreadyWon(pos))
        return "already won: " + std::to_string(balance(pos, pos.sideToMove())) +
               " ahead before the key";
    if (p.mate <= 0 && isPlainRecapture(pos, key)) return "a plain recapture";
    if (p.set == kForkSet || p.set == kSkewerSet) {
        if (shortestMate(pos, kMateInTacticMoves, kMateProofNodes).found == Verdict::Yes)
            return "a forced mate";
    }
    MatePattern pattern;
    if (p.mate > 0 && patternOfSet(p.set, pattern)) {
        MateProver prover(kMateProofNodes);
        Verdict v = patternOnEveryLine(pos, key, p.mate, pattern, prover);
        if (v != Verdict::Yes)
            return v == Verdict::No ? "a defence as long ends in another mate"
                                    : "the exact search gave up on the pattern's defences";
    }
    return {};
}

}  // namespace

bool mateAlreadyWon(const Position& pos) {
    return balance(pos, pos.sideToMove()) >= kAlreadyWonLead;
}

Judgement judgePuzzle(match::EngineProcess& engine, const std::string& engineCommand,
                      const Puzzle& p, const ProofRules& rules) {
    if (p.set == kBasicEndgameSet) {
        const std::string fault = tableFault(p);
        return verdict(fault.empty(), "by the endgame table" + (fault.empty() ? "" : ": " + fault),
                       true);
    }
    Position pos;
    if (!pos.setFen(p.fen)) return verdict(false, "not a legal position");
    const std::string first = p.solution.substr(0, p.solution.find(' '));
    const Move key = pos.parseMove(first);
    if (key == MOVE_NONE) return verdict(false, "the first move is not legal");
    std::vector<Move> line;
    if (!parseLine(pos, p.solution, line) ||
        !showsSetTheme(p.set, pos, p.mate, findThemes(pos, line)))
        return verdict(false, "the line does not show what the set promises", true);
    if (std::string fault = tasteFault(p, pos, key); !fault.empty())
        return verdict(false, fault, true);
    if (p.mate <= 0) return engineCheck(engine, engineCommand, p, first, rules, "");

    const int exactLimit = std::min(p.mate, kExactMateMoves);
    MateSearch s = shortestMate(pos, exactLimit, kMateProofNodes);
    if (s.found == Verdict::Unknown) return verdict(false, "the exact search gave up", true);
    if (s.found == Verdict::Yes) {
        if (s.moves < p.mate)
            return verdict(
                false, "mate in " + std::to_string(s.moves) + " by " + moveToUci(s.keys[0]), true);
        if (s.keys.size() > 1)
            return verdict(false, "two keys: " + moveToUci(s.keys[0]) + ", " + moveToUci(s.keys[1]),
                           true);
        if (s.keys[0] != key) return verdict(false, "the key is " + moveToUci(s.keys[0]), true);
        return verdict(true, "exact", true);
    }
    if (p.mate <= kExactMateMoves) return verdict(false, "no mate", true);
    // A long mate: the key must be proven to mate in N and not sooner, each step with a
    // budget of its own (the engine's length for a long mate shrinks with a deeper search).
    // Only that no other first move mates in N is left to the engine.
    MateProver prover(kMateProofNodes);
    Verdict keyMates = prover.moveMatesWithin(pos, key, p.mate);
    if (keyMates == Verdict::No) return verdict(false, "the first move does not force mate", true);
    if (keyMates == Verdict::Unknown)
        return verdict(false, "the exact search gave up on the first move's mate", true);
    Verdict sooner = p.mate - 1 > kExactMateMoves
                         ? MateProver(kMateProofNodes).moveMatesWithin(pos, key, p.mate - 1)
                         : Verdict::No;
    if (sooner == Verdict::Yes)
        return verdict(false, "the first move mates in fewer than " + std::to_string(p.mate), true);
    if (sooner == Verdict::Unknown)
        return verdict(false, "the exact search gave up on a shorter mate", true);
    return otherKeysCheck(engine, engineCommand, p, pos, key, rules,
                          "exact: no mate in " + std::to_string(kExactMateMoves) +
                              ", the key mates in exactly " + std::to_string(p.mate) + "; ");
}

}  // namespace puzzlegen
