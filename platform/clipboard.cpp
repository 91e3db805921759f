/*
 * Keeps one pointer to the installed clipboard and falls back to a static in-memory one while it
 * is null.
 */
#include "platform/clipboard.h"

namespace platform {

namespace {

class MemoryClipboard : public Clipboard {
  public:
    bool setText(const std::string& t) override {
        text_ = t;
        return true;
    }
    std::string text() override { return text_; }

  private:
    std::string text_;
};

Clipboard*& current() {
    static Clipboard* board = nullptr;
    return board;
}

}  // namespace

Clipboard& clipboard() {
    static MemoryClipboard memory;
    return current() ? *current() : memory;
}

// Not owned: the board must outlive its installation.
void setClipboard(Clipboard* board) { current() = board; }

}  // namespace platform
