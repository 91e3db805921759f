#include "app/resource_class.h"

ResourceClass chooseResourceClass(platform::Size win) {
    float w = win.width, h = win.height;
    // 0.6666667f is 2/3 in single precision, so an exact 2:3 window counts as narrow.
    if (w / h > 0.6666667f) {
        if (h > 960) return {"-ipad", "ipad", 2.1333334f, h / 1024};
        if (h > 480) return {"-hd", "hd", 2, h / 960};
        return {"", "base", 1, h / 480};
    }
    if (w > 640) return {"-ipad", "ipad", 2.128125f, w / 681};
    if (w > 320) return {"-hd", "hd", 2, w / 640};
    return {"", "base", 1, w / 320};
}
