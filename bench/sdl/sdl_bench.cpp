// Frames per second offscreen for the board of the game screen (64 squares and 32 pieces
// from the real sprite sheet), and the peak memory of the launcher running a short script
// offscreen.
//   sdl_bench
//   sdl_bench --picture FILE.png [--size WxH] [--board N] [--pieces N]
//     writes one still of the board in board set N (1..8) and piece set N (1..6) instead
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/sdl/board_screen.h"
#include "platform/director.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

namespace fs = std::filesystem;
using platform::Director;

struct Screen {
    std::unique_ptr<platform::sdl::SdlRenderer> renderer;
    std::shared_ptr<bench::BoardLayer> layer;
};

// Points the director at a new offscreen window showing the board; no layer when the
// window's sprite sheet is missing.
Screen openBoard(int w, int h, int boardSet, int pieceSet) {
    Screen screen;
    screen.renderer = platform::sdl::SdlRenderer::offscreen(w, h);
    Director& d = Director::shared();
    d.reset();
    d.setWinSize({float(w), float(h)});
    d.setRenderer(screen.renderer.get());
    if (!bench::loadSheet(CHESS_RESOURCE_DIR, d.winSize())) return screen;
    screen.layer = std::make_shared<bench::BoardLayer>(boardSet, pieceSet);
    auto scene = platform::Scene::create();
    scene->addChild(screen.layer);
    d.runWithScene(scene);
    return screen;
}

void closeBoard() {
    Director& d = Director::shared();
    d.reset();
    d.setRenderer(nullptr);
}

// Frames per second; negative when the board cannot be shown.
double framesPerSecond(int w, int h) {
    Screen screen = openBoard(w, h, 1, 1);
    if (!screen.layer) return -1;
    Director& d = Director::shared();
    // Every frame moves a piece, so every frame is drawn in full.
    auto frame = [&](int i) {
        screen.layer->nudge(i * 0.05f);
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
    closeBoard();
    return frames / elapsed;
}

bool writePicture(const std::string& file, int w, int h, int boardSet, int pieceSet) {
    Screen screen = openBoard(w, h, boardSet, pieceSet);
    bool ok = false;
    if (screen.layer) {
        Director::shared().mainLoop(0);
        ok = screen.renderer->savePng(file);
    }
    closeBoard();
    return ok;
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

int main(int argc, char** argv) {
    std::string picture;
    int w = 320, h = 480, boardSet = 1, pieceSet = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (!std::strcmp(argv[i], "--picture")) picture = value;
        if (!std::strcmp(argv[i], "--size")) std::sscanf(value, "%dx%d", &w, &h);
        if (!std::strcmp(argv[i], "--board")) boardSet = std::atoi(value);
        if (!std::strcmp(argv[i], "--pieces")) pieceSet = std::atoi(value);
    }
    if (!picture.empty()) {
        if (w <= 0 || h <= 0 || boardSet < 1 || boardSet > 8 || pieceSet < 1 || pieceSet > 6) {
            std::fprintf(stderr,
                         "usage: sdl_bench --picture FILE.png [--size WxH] "
                         "[--board 1..8] [--pieces 1..6]\n");
            return 2;
        }
        return writePicture(picture, w, h, boardSet, pieceSet) ? 0 : 1;
    }
    std::printf(
        "game board (64 squares, 32 pieces, sprite sheet of the window's class), "
        "offscreen, every frame redrawn:\n");
    for (auto [width, height] : {std::pair{320, 480}, {480, 800}, {768, 1024}}) {
        const double fps = framesPerSecond(width, height);
        if (fps < 0) {
            std::fprintf(stderr, "no sprite sheet for %dx%d under %s\n", width, height,
                         CHESS_RESOURCE_DIR);
            return 1;
        }
        std::printf("  %4dx%-4d %8.0f frames/s\n", width, height, fps);
    }
    const fs::path dir = fs::temp_directory_path() / ("sdl_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const long kb = launcherPeakKb(dir);
    std::printf("launcher peak memory (offscreen 480x800, short script): %ld KB\n", kb);
    fs::remove_all(dir);
    return kb < 0 ? 1 : 0;
}
