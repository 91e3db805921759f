/*
 * Gives the engine helper its files directory before ChessApp exists to launch the loading screen.
 */
#include "app/chess_app.h"
#include "engine/engine_helper.h"
#include "platform/app_factory.h"
#include "platform/paths.h"

std::unique_ptr<platform::Application> createApplication() {
    EngineHelper::GetInstance()->setFilesDir(platform::paths().filesDir);
    return std::make_unique<ChessApp>();
}
