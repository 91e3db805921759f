#pragma once

#include <string>
#include <string_view>

// A position text from outside the app, as the board editor takes it from the clipboard.
namespace editor {

struct Pasted {
    std::string fen;         // in the form the editor reads back; empty when refused
    std::string problemKey;  // the text key of why it was refused; empty when taken
};

// Takes a text only when it holds a legal position (the spaces and line ends around it
// aside) that the editor's own count rules would let it start, as with a hand-made one:
// "paste_bad" refuses text that is no legal position, a count rule's key one that the
// editor could not play.
Pasted readPastedFen(std::string_view text);

}  // namespace editor
