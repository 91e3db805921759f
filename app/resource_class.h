#pragma once

#include <string>

#include "platform/geometry.h"

// Which of the three image sets a window uses, and the metrics derived from it.
struct ResourceClass {
    std::string suffix;  // "", "-hd" or "-ipad"
    std::string folder;  // the folder under the resources that holds its files
    float resScale;      // r
    float imageScale;    // s
};

ResourceClass chooseResourceClass(platform::Size win);
