// Packs named frames into one texture and writes it with its property list.
#pragma once

#include <map>
#include <string>

#include "tools/art/image.h"

namespace art {

class Sheet {
  public:
    void add(const std::string& name, Image img);
    const std::map<std::string, Image>& frames() const { return frames_; }
    // Writes <dir>/<stem>.png and <dir>/<stem>.plist; false on an I/O error.
    bool write(const std::string& dir, const std::string& stem, int width) const;

  private:
    std::map<std::string, Image> frames_;
};

}  // namespace art
