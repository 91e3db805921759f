/*
 * Supplies the application object for the launcher: at launch it writes the piece sheet into the
 * files folder, then runs the board scene that uses it, and it stops and restarts the animation
 * around a stay in the background.
 */
#include <filesystem>

#include "board_scene.h"
#include "platform/app_factory.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

// Stands in for the app in the launcher until the app's own library is built.
class DemoApp : public platform::Application {
  public:
    bool didFinishLaunching() override {
        const std::string sheet =
            (std::filesystem::path(platform::paths().filesDir) / "demo-pieces.png").string();
        // A failed write is logged and no more: the scene still runs and the launch still reports
        // success.
        if (!sdl_demo::writePieceSheet(sheet))
            platform::log("demo: cannot write %s", sheet.c_str());
        platform::Director::shared().runWithScene(sdl_demo::BoardLayer::scene(sheet));
        return true;
    }
    void didEnterBackground() override { platform::Director::shared().stopAnimation(); }
    void willEnterForeground() override { platform::Director::shared().startAnimation(); }
};

}  // namespace

std::unique_ptr<platform::Application> createApplication() { return std::make_unique<DemoApp>(); }
