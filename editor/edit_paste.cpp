/*
 * Filters pasted text in stages: trimming, length, control characters, then the chess parser, the
 * editor's own reader and the piece counts. The first stage that fails ends the work with an empty
 * fen and a key. Only the count stage gives a key other than kBad, so it runs last, on a board
 * already read.
 */
#include "editor/edit_paste.h"

#include "chess/position.h"
#include "editor/edit_fen.h"
#include "editor/edit_rules.h"
#include "platform/log.h"

namespace editor {

namespace {
// Far longer than any position text; anything longer is no position.
constexpr size_t kMaxFenBytes = 128;
constexpr char kBad[] = "paste_bad";
constexpr std::string_view kSpace = " \t\r\n";
}  // namespace

Pasted readPastedFen(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {"", kBad};
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    if (text.size() > kMaxFenBytes) {
        platform::log("paste refused: %zu bytes", text.size());
        return {"", kBad};
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // here.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != ' ') return {"", kBad};
    chess::Position pos;
    std::string why;
    if (!pos.setFen(std::string(text), &why)) {
        platform::log("paste refused: %s", why.c_str());
        return {"", kBad};
    }
    // Written out anew from the parsed position, so the result may differ in form from the pasted
    // text.
    const std::string fen = pos.fen();
    const std::optional<EditFen> edit = readEditFen(fen);
    if (!edit) return {"", kBad};
    std::string whiteCount = kNoPieces, blackCount = kNoPieces;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            if (char letter = edit->board[file][rank])
                countPiece(whiteCount, blackCount, letter, true);
    if (const int problem = countProblem(whiteCount, blackCount)) {
        return {"", countProblemKey(problem)};
    }
    return {fen, ""};
}

}  // namespace editor
