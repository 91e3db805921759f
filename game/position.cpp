/*
 * Converts between position text and the game's board array, in both directions. readFen() cuts
 * the text into fields and has the placement checked square by square before it reads the rest; a
 * bad placement gives no position at all. placementText() and castlingText() write fields back
 * from the data, and the square functions translate names such as "e4".
 */
#include "game/position.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace game {

std::string squareName(Square sq) {
    return {static_cast<char>('a' + sq.file - 1), static_cast<char>('0' + sq.rank)};
}

// Only the first two characters count, so longer text is accepted; "-" gives nothing.
std::optional<Square> parseSquare(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    Square sq{text[0] - 'a' + 1, text[1] - '0'};
    if (!isOnBoard(sq.file, sq.rank)) return std::nullopt;
    return sq;
}

namespace {

// The views point into the caller's text, which must outlive them. Two spaces in a row yield an
// empty field, and empty text yields one empty field.
std::vector<std::string_view> splitAtSpaces(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t space = text.find(' ', start);
        fields.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos) return fields;
        start = space + 1;
    }
}

// The decimal value at the start of a field, 0 when it holds none.
int decimal(std::string_view field) {
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

bool readPlacement(std::string_view field, Board& board) {
    // `file` is the next square to fill, and 9 means the rank is full. "4P3" goes from 1 to 5,
    // puts the pawn on file 5, then goes from 6 to 9. A slash or the end of the field is accepted
    // only at 9.
    int file = 1, rank = 8;
    for (char c : field) {
        if (c == '/') {
            if (file != 9 || rank == 1) return false;
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 9) return false;
        } else if (c != 0 && std::strchr("KQRBNPkqrbnp", c)) {
            if (file > 8) return false;
            board[file++][rank] = c;
        } else {
            return false;
        }
    }
    return file == 9 && rank == 1;
}

}  // namespace

std::optional<FenPosition> readFen(std::string_view text) {
    std::vector<std::string_view> fields = splitAtSpaces(text);
    if (fields.size() < 3) return std::nullopt;
    FenPosition pos;
    if (!readPlacement(fields[0], pos.board)) return std::nullopt;
    pos.whiteToMove = fields[1] == "w";
    for (char c : fields[2]) {
        if (c == '-') pos.noCastling = true;
        if (c == 'K') pos.castling.whiteKing = true;
        if (c == 'Q') pos.castling.whiteQueen = true;
        if (c == 'k') pos.castling.blackKing = true;
        if (c == 'q') pos.castling.blackQueen = true;
    }
    size_t next = 3;
    if (fields.size() > next) pos.enPassant = fields[next++];
    // `next` advances only past a field that was used, so a "-" here is met again by the next test
    // and leaves the move number unset.
    if (fields.size() > next && fields[next] != "-") pos.halfMoveClock = decimal(fields[next++]);
    if (fields.size() > next && fields[next] != "-") {
        int n = decimal(fields[next]);
        // Zero, negative or unreadable numbers become 1.
        pos.moveNumber = n > 0 ? n : 1;
    }
    return pos;
}

std::string placementText(const Board& board) {
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            char c = board[file][rank];
            if (c == 0) {
                ++empty;
                continue;
            }
            // A run of empty squares is written once a piece or the rank's end closes it; a full
            // empty rank gives "8".
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += c;
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 1) text += '/';
    }
    return text;
}

std::string castlingText(CastlingRights rights, bool noCastling) {
    if (noCastling || !rights.any()) return "-";
    std::string text;
    if (rights.whiteKing) text += 'K';
    if (rights.whiteQueen) text += 'Q';
    if (rights.blackKing) text += 'k';
    if (rights.blackQueen) text += 'q';
    return text;
}

}  // namespace game
