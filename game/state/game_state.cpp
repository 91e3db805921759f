/*
 * Runs one chess game as a set of phases over two copies of the position: now_, which is shown on
 * the board, and pos_, which the rules library judges. A move by the user or the engine passes a
 * check of phase_, then goes to apply, which steps both copies and appends a record; afterMove
 * then picks the next phase from the puzzle line, the rules' end and the side to move. Neither
 * copy steps backwards, so undo and beginSolution shorten records_ and let rebuild replay what is
 * left from the start position.
 */
#include "game/state/game_state.h"

#include <algorithm>
#include <limits>

#include "chess/movegen.h"
#include "chess/outcome.h"
#include "chess/san.h"
#include "game/notation.h"

namespace game {

namespace {

bool hasControlCharacter(std::string_view text) {
    // Where char is signed, a byte above 0x7f would be negative and count as below 0x20; the cast
    // prevents that.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string epText(const chess::Position& pos) {
    return pos.epSquare() >= 0 ? chess::squareName(pos.epSquare()) : "-";
}

bool isPawn(char c) { return c == 'P' || c == 'p'; }

// Placement, side to move, castling and en passant of a position text: what makes two
// positions the same.
std::string positionFields(const std::string& fen) {
    size_t cut = 0;
    // Each pass finds the next space, so the fourth ends the en passant field and the two counters
    // fall away. A text with fewer spaces leaves cut at npos and is returned whole.
    for (int field = 0; field < 4 && cut != std::string::npos; ++field)
        cut = fen.find(' ', field ? cut + 1 : 0);
    return fen.substr(0, cut);
}

}  // namespace

std::optional<GameState> GameState::begin(std::string_view fen, std::optional<bool> userWhite,
                                          std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<GameState> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (hasControlCharacter(fen)) return fail("control character");
    GameState g;
    std::string error;
    if (!g.startPos_.setFen(std::string(fen), &error)) return fail(error);
    // The rules library's reading, with only the castling rights and the en passant
    // square that can be used, is the game's.
    g.startFen_ = g.startPos_.fen();
    std::optional<FenPosition> read = readFen(g.startFen_);
    if (!read) return fail("not a position text");
    g.start_ = *read;
    g.startNumber_ = read->moveNumber.value_or(1);
    g.userWhite_ = userWhite.value_or(read->whiteToMove);
    // With no records yet, this only copies the start into now_, pos_ and moveNumber_.
    g.rebuild();
    g.phase_ = g.userToMove() ? Phase::UserToMove : Phase::EngineThinking;
    return g;
}

std::optional<GameState> GameState::resume(std::string_view startFen, std::string_view moves,
                                           std::string_view storedFen, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<GameState> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Five characters and a space at most a move.
    if (moves.size() > kMaxStoredMoves * 6) return fail("more moves than a game keeps");
    // The colour begin picks here is provisional; it is set again once the moves are played.
    std::optional<GameState> g = begin(startFen, std::nullopt, why);
    if (!g) return g;
    for (size_t at = 0, n = 1; at < moves.size(); ++n) {
        // For "e2e4 e7e5", end is 4 and then, with no space left, 9; at becomes 5 and then 10,
        // which ends the loop. Only a trailing space makes at equal the size exactly, which is the
        // case refused below.
        const size_t end = std::min(moves.find(' ', at), moves.size());
        const std::optional<CoordMove> m = readCoordMove(moves.substr(at, end - at));
        if (!m || !g->apply(*m, nullptr))
            return fail("move " + std::to_string(n) + " is no legal move there");
        at = end + 1;
        if (at == moves.size()) return fail("a space after the last move");
    }
    chess::Position stored;
    std::string error;
    if (hasControlCharacter(storedFen) || !stored.setFen(std::string(storedFen), &error))
        return fail("the stored position is refused: " + error);
    // Both sides are texts written by the rules library, so a different spelling of the same
    // position in storedFen does not count as a difference.
    if (positionFields(stored.fen()) != positionFields(g->pos_.fen()))
        return fail("the moves lead elsewhere than the stored position");
    g->userWhite_ = g->now_.whiteToMove;
    // A stored game that the rules see as ended comes back in ResultShown, not waiting for a move.
    g->afterMove();
    return g;
}

// Replays the records from the start position; phase_, redo_ and the clocks stay as they are, so
// the caller sets the phase where it must change.
void GameState::rebuild() {
    now_ = start_;
    pos_ = startPos_;
    moveNumber_ = startNumber_;
    std::vector<MoveRecord> played;
    // apply appends to records_, so the old list is moved out first; looping over records_ itself
    // would grow it while it is being read.
    played.swap(records_);
    for (const MoveRecord& r : played) apply(r.move, nullptr);
}

bool GameState::apply(CoordMove move, MoveEffect* effect) {
    const std::string text = coordText(move);
    const chess::Move m = pos_.parseMove(text);
    // Refused before anything changes: both positions, records_ and *effect are then as they were.
    if (m == chess::MOVE_NONE) return false;
    const MoveEffect e = applyMove(now_.board, now_.castling, now_.enPassant, text);
    pos_.makeMove(m);
    // Taken from pos_ after its move, so that both copies name the same en passant square.
    now_.enPassant = epText(pos_);
    now_.halfMoveClock = pos_.rule50();
    if (!now_.castling.any()) now_.noCastling = true;
    // The move number grows after Black's move, so this must be read before the side to move flips
    // below.
    if (!now_.whiteToMove) ++moveNumber_;
    now_.whiteToMove = !now_.whiteToMove;
    // pos_ has already made the move, so inCheck asks about the opponent of the side that moved.
    records_.push_back({move, moveRecord(e, pos_.inCheck())});
    if (effect) *effect = e;
    return true;
}

void GameState::afterMove() {
    // The puzzle line comes first: a move it judges wrong opens PuzzleWrong even where the rules
    // would end the game, and a solving move looks for the rules' end itself.
    if (judgePuzzleMove()) return;
    if (auto end = endByRules()) {
        finish(*end);
        return;
    }
    phase_ = userToMove() ? Phase::UserToMove : Phase::EngineThinking;
}

std::vector<std::string> GameState::coordMoves() const {
    std::vector<std::string> moves;
    moves.reserve(records_.size());
    for (const MoveRecord& r : records_) moves.push_back(coordText(r.move));
    return moves;
}

std::string GameState::storedMoves() const {
    std::string text;
    for (const MoveRecord& r : records_) {
        // The space goes before each move but the first, since resume refuses one after the last.
        if (!text.empty()) text += ' ';
        text += coordText(r.move);
    }
    return text;
}

// Written from now_, except for the move number, which apply counts in moveNumber_ and not in
// now_.
std::string GameState::fen() const {
    return placementText(now_.board) + (now_.whiteToMove ? " w " : " b ") +
           castlingText(now_.castling, now_.noCastling) + " " + now_.enPassant + " " +
           std::to_string(now_.halfMoveClock) + " " + std::to_string(moveNumber_);
}

std::vector<std::string> GameState::movePairs() const {
    chess::Position pos = startPos_;
    std::vector<chess::Move> moves;
    moves.reserve(records_.size());
    for (const MoveRecord& r : records_) {
        // A move's text can only be parsed in the position it was played from, so each is parsed
        // before the replay steps on.
        moves.push_back(pos.parseMove(coordText(r.move)));
        pos.makeMove(moves.back());
    }
    return chess::sanMovePairs(startPos_, moves);
}

std::vector<CoordMove> GameState::legalMoves() const {
    chess::MoveList list;
    chess::generateLegal<chess::GEN_ALL>(pos_, list);
    std::vector<CoordMove> moves;
    for (chess::Move m : list)
        if (auto c = readCoordMove(chess::moveToUci(m))) moves.push_back(*c);
    return moves;
}

std::optional<Result> GameState::endByRules() const {
    const chess::Outcome end = chess::outcome(pos_);
    if (end == chess::Outcome::Ongoing) return std::nullopt;
    if (end != chess::Outcome::Checkmate) return kDraw;
    // The side to move is the one mated: if that is the user, the user loses.
    return userToMove() ? kUserLoses : kUserWins;
}

std::string GameState::brokenInvariant() const {
    chess::Position replay = startPos_;
    for (const MoveRecord& r : records_) {
        const chess::Move m = replay.parseMove(coordText(r.move));
        if (m == chess::MOVE_NONE) return "illegal record " + coordText(r.move);
        replay.makeMove(m);
    }
    const std::string rules = replay.fen();
    const std::string shown = fen();
    // The text up to the first space, plus two characters, is placement and side to move: in the
    // usual start position the space is at index 43, so 45 characters are compared.
    if (rules.substr(0, rules.find(' ') + 2) != shown.substr(0, shown.find(' ') + 2))
        return "board " + shown + " against the rules' " + rules;
    if (replay.fen() != pos_.fen()) return "position " + pos_.fen() + " against " + replay.fen();
    return {};
}

GameState::Outcome GameState::userMove(CoordMove move, MoveEffect* effect) {
    if (phase_ != Phase::UserToMove) return Outcome::NotNow;
    const char piece = now_.board[move.from.file][move.from.rank];
    const bool lastRank = move.to.rank == (userWhite_ ? 8 : 1);
    if (isPawn(piece) && lastRank && !move.promotion) {
        CoordMove queen = move;
        queen.promotion = 'q';
        // A queen stands in for the piece not yet chosen, so the panel opens only for a pawn move
        // that can be played. Nothing is applied yet; the move waits in pending_.
        if (pos_.parseMove(coordText(queen)) == chess::MOVE_NONE) return Outcome::Illegal;
        pending_ = move;
        phase_ = Phase::PromotionPending;
        return Outcome::NeedsPromotion;
    }
    if (!apply(move, effect)) return Outcome::Illegal;
    // Cleared only after a move was applied, so an illegal try keeps the moves that can be redone.
    redo_.clear();
    afterMove();
    return Outcome::Applied;
}

GameState::Outcome GameState::choosePromotion(char piece, MoveEffect* effect) {
    if (phase_ != Phase::PromotionPending || !pending_) return Outcome::NotNow;
    CoordMove move = *pending_;
    move.promotion = piece;
    pending_.reset();
    // userMove accepts moves only in this phase. If it then finds the move illegal, the game stays
    // with the user to move and the pawn where it was.
    phase_ = Phase::UserToMove;
    return userMove(move, effect);
}

bool GameState::engineMove(CoordMove move, MoveEffect* effect) {
    if (phase_ != Phase::EngineThinking || userToMove()) return false;
    if (!apply(move, effect)) return false;
    afterMove();
    return true;
}

bool GameState::undo() {
    if (phase_ == Phase::PuzzleWrong && !records_.empty()) {
        // PuzzleWrong opens only when the last move is the wrong one, so the last record is the
        // one to drop.
        records_.pop_back();
        redo_.clear();
        rebuild();
        phase_ = Phase::UserToMove;
        return true;
    }
    // Two moves bring the turn back to the user. If the engine opened, its lone first move cannot
    // be undone.
    if (phase_ != Phase::UserToMove || records_.size() < 2) return false;
    for (int i = 0; i < 2; ++i) {
        // Inserting at the front keeps redo_ in playing order: taking back b and then a leaves a,
        // b.
        redo_.insert(redo_.begin(), records_.back().move);
        records_.pop_back();
    }
    rebuild();
    return true;
}

bool GameState::redo() {
    if (phase_ != Phase::UserToMove || redo_.empty()) return false;
    for (int i = 0; i < 2 && !redo_.empty(); ++i) {
        if (!apply(redo_.front(), nullptr)) {
            // The later moves build on the one refused, so they are dropped with it.
            redo_.clear();
            break;
        }
        redo_.erase(redo_.begin());
    }
    // If only one move was replayed, the engine is now to move, and this hands it the turn.
    afterMove();
    return true;
}

bool GameState::switchSides() {
    if (phase_ != Phase::UserToMove) return false;
    // The side to move stays the same; only its owner changes. With White to move and the user
    // White, the engine now has to play White's move.
    userWhite_ = !userWhite_;
    phase_ = Phase::EngineThinking;
    return true;
}

bool GameState::beginHint() {
    if (phase_ != Phase::UserToMove) return false;
    phase_ = Phase::HintSearching;
    return true;
}

void GameState::endHint() {
    // Does nothing in another phase, so a late call cannot pull a finished game back into play.
    if (phase_ == Phase::HintSearching) phase_ = Phase::UserToMove;
}

bool GameState::openColourChoice() {
    if (!allows(Control::NewGame)) return false;
    // The panel can open over a result or a puzzle phase as well as the user's turn, so closing it
    // needs the phase it covered. The table refuses NewGame while the panel is up, so this is
    // never overwritten with ChoosingColour.
    beforePanel_ = phase_;
    phase_ = Phase::ChoosingColour;
    return true;
}

void GameState::closeColourChoice() {
    if (phase_ == Phase::ChoosingColour) phase_ = beforePanel_;
}

bool GameState::openNewGameQuestion() {
    if (phase_ != Phase::UserToMove || records_.empty()) return false;
    phase_ = Phase::ConfirmingNewGame;
    return true;
}

void GameState::closeNewGameQuestion() {
    // The question opens only from UserToMove, so there is no earlier phase to remember.
    if (phase_ == Phase::ConfirmingNewGame) phase_ = Phase::UserToMove;
}

bool GameState::setPuzzleLine(const puzzle::Line& line) {
    if (!records_.empty()) return false;
    // Read again by the rules, so that a line built elsewhere is held to what a file's is.
    const std::optional<puzzle::Line> checked = puzzle::parseLineText(puzzle::lineText(line));
    chess::Position at;
    if (!checked || checked->steps.empty() || !at.setFen(checked->fen) || at.fen() != startFen_)
        return false;
    line_ = *checked;
    playingOn_ = false;
    return true;
}

PuzzleStanding GameState::puzzleStanding() const {
    if (!line_) return {};
    return game::puzzleStanding(*line_, coordMoves());
}

bool GameState::judgePuzzleMove() {
    if (!line_ || playingOn_ || puzzleSolved_) return false;
    const PuzzleStanding standing = puzzleStanding();
    const size_t played = records_.size();
    // standing.at counts the moves before the wrong one: with two good moves and a wrong third it
    // is 2 and played is 3. The test holds only if the move just applied is the wrong one.
    if (standing.state == PuzzleStanding::State::Wrong && standing.at + 1 == played) {
        wrongTry_ = true;
        phase_ = Phase::PuzzleWrong;
        return true;
    }
    if (standing.state != PuzzleStanding::State::Solved || standing.at != played) return false;
    // From here on the line neither judges moves nor supplies defences.
    puzzleSolved_ = true;
    if (auto end = endByRules())
        finish(*end);
    else
        phase_ = Phase::PuzzleSolved;
    return true;
}

std::optional<CoordMove> GameState::lineDefence() const {
    if (phase_ != Phase::EngineThinking || !line_ || playingOn_ || puzzleSolved_)
        return std::nullopt;
    const std::optional<CoordMove> m = readCoordMove(puzzleStanding().defence);
    // The line's move is offered only if it is legal in the current position.
    if (!m || pos_.parseMove(coordText(*m)) == chess::MOVE_NONE) return std::nullopt;
    return m;
}

std::optional<std::vector<CoordMove>> GameState::beginSolution() {
    if (phase_ != Phase::PuzzleWrong || !line_) return std::nullopt;
    // Worked out before records_ is cut, since it needs the moves as played, the wrong one
    // included.
    const SolutionReplay replay = solutionReplay(*line_, coordMoves(), puzzleStanding().at);
    // The min keeps the unsigned subtraction from wrapping if more moves are to be taken back than
    // were played.
    records_.resize(records_.size() - std::min(replay.takeBack, records_.size()));
    redo_.clear();
    rebuild();
    std::vector<CoordMove> moves;
    for (const std::string& text : replay.moves)
        if (auto m = readCoordMove(text)) moves.push_back(*m);
    phase_ = Phase::ShowingSolution;
    return moves;
}

bool GameState::solutionMove(CoordMove move, MoveEffect* effect) {
    // Skips afterMove, so the phase stays ShowingSolution and no result opens, even when the line
    // ends in mate.
    return phase_ == Phase::ShowingSolution && apply(move, effect);
}

bool GameState::playOn() {
    if (phase_ != Phase::PuzzleSolved) return false;
    playingOn_ = true;
    // If the user's move solved the puzzle, the engine is to move and starts thinking at once.
    phase_ = userToMove() ? Phase::UserToMove : Phase::EngineThinking;
    return true;
}

void GameState::finish(Result result) {
    result_ = result;
    pending_.reset();
    phase_ = Phase::ResultShown;
}

void GameState::setClocks(int white, int black) {
    whiteTime_ = std::max(white, 0);
    blackTime_ = std::max(black, 0);
}

void GameState::addSecond(bool white) {
    int& t = white ? whiteTime_ : blackTime_;
    // Stops at the largest int, because signed overflow is undefined.
    if (t < std::numeric_limits<int>::max()) ++t;
}

}  // namespace game
