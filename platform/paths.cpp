/*
 * Keeps one process-wide set of paths, empty until setPaths replaces it whole.
 */
#include "platform/paths.h"

namespace platform {

namespace {
Paths& current() {
    static Paths p;
    return p;
}
}  // namespace

const Paths& paths() { return current(); }
void setPaths(Paths p) { current() = std::move(p); }

}  // namespace platform
