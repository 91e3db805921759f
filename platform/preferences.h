#pragma once

#include <string>

#include "platform/value.h"

namespace platform {

// Key-value settings kept in one XML property-list file (a dict of integer, true/false,
// real and string values). A key never written reads as the default the reader passes;
// defaults are never stored. Writes reach the file at flush().
//
// Reading a key stored with another type converts as far as it makes sense:
//   integer  <- bool (1/0), real (truncated toward zero, clamped to the int range),
//               text holding a whole number
//   bool     <- integer or real (nonzero is true), text "true"/"yes"/"1" or "false"/"no"/"0"
//   float    <- integer, bool (1/0), text holding a number
//   text     <- integer, real (shortest form), bool ("true"/"false")
// Anything else (text that is no number, say) reads as the default.
class Preferences {
  public:
    // The app's one store; tests make their own instances.
    static Preferences& shared();

    // Loads `path`. A missing file is an empty store. One that cannot be read for lack of
    // permission is logged and kept as it is: the store starts empty and flush() refuses to
    // replace it. Anything else that is not a readable regular file of at most kMaxFileBytes
    // holding a dictionary (a device, a FIFO, a corrupt file) is renamed aside to
    // "<path>.corrupt-<n>" (a new n each time) with a log line, and the store starts empty;
    // if it cannot be set aside, flush() refuses to replace it. An integer beyond the range
    // of a setting is kept, logged, and reads clamped (see getInteger).
    void open(const std::string& path);
    // Far beyond any real store, small enough to read at start-up without a pause.
    static constexpr size_t kMaxFileBytes = 4 << 20;
    const std::string& path() const { return path_; }

    int getInteger(const std::string& key, int def) const;
    bool getBool(const std::string& key, bool def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;

    void setInteger(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // Replaces the file atomically by the whole store (see writeFileAtomically). False,
    // with a log line, when it could not; the old file is then kept.
    bool flush();

  private:
    void setAside(const std::string& why);
    void logOutOfRange() const;

    std::string path_;
    Value::Dict values_;
    // Why flush() must not replace the file; empty when it may.
    std::string keep_;
};

}  // namespace platform
