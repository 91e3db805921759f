// Frames per second offscreen for a board of 64 squares and 32 pieces, and the peak
// memory of the launcher running a short script offscreen.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/sdl/board_scene.h"
#include "platform/director.h"
#include "platform/sdl/font_map.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

namespace fs = std::filesystem;
using platform::Director;

double framesPerSecond(int w, int h, const std::string& sheet,
                       platform::sdl::SdlTextEngine& text) {
    auto renderer = platform::sdl::SdlRenderer::offscreen(w, h);
    renderer->setTextEngine(&text);
    Director& d = Director::shared();
    d.reset();
    d.setWinSize({float(w), float(h)});
    d.setRenderer(renderer.get());
    d.setTextEngine(&text);
    auto layer = std::make_shared<sdl_demo::BoardLayer>(sheet);
    auto scene = platform::Scene::create();
    scene->addChild(layer);
    d.runWithScene(scene);
    // Every frame moves a piece, so every frame is drawn in full.
    auto frame = [&](int i) {
        layer->nudge(i * 0.05f);
        d.mainLoop(1.f / 60);
    };
    for (int i = 0; i < 30; ++i) frame(i);
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double elapsed = 0;
    while (elapsed < 2.0) {
        frame(frames++);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    d.reset();
    d.setRenderer(nullptr);
    return frames / elapsed;
}

// Peak resident memory in KB of the launcher playing a short script offscreen.
long launcherPeakKb(const fs::path& dir) {
    std::ofstream(dir / "script.txt") << "wait 1\ntap 100 300\nwait 0.5\nshot bench.png\nquit\n";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        execl(CHESS_BIN_DIR "/chess", "chess", "--offscreen", "--size", "480x800", "--data-dir",
              "data", "--script", "script.txt", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("sdl_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string sheet = (dir / "pieces.png").string();
    if (!sdl_demo::writePieceSheet(sheet)) return 1;
    platform::sdl::SdlTextEngine text(
        platform::sdl::loadFontMap(CHESS_RESOURCE_DIR "/fonts/fontmap.plist"));
    std::printf("board of 64 squares and 32 pieces, offscreen, every frame redrawn:\n");
    for (auto [w, h] : {std::pair{320, 480}, {480, 800}, {768, 1024}}) {
        std::printf("  %4dx%-4d %8.0f frames/s\n", w, h, framesPerSecond(w, h, sheet, text));
    }
    const long kb = launcherPeakKb(dir);
    std::printf("launcher peak memory (offscreen 480x800, short script): %ld KB\n", kb);
    fs::remove_all(dir);
    return kb < 0 ? 1 : 0;
}
