// The puzzle chooser on a set as large as the largest (3633 puzzles, a generated file in
// the real format), drawn offscreen with the real images and fonts:
//   - milliseconds to open the chooser (which reads the set's file once);
//   - the time of every frame (timers, then drawing) while flicks carry the list from its
//     first row to its last, and while the thumb is dragged down its track;
//   - how many cells the list holds at most, against the rows in view;
//   - milliseconds of GetAnswer for the last puzzle.
//   chooser_bench [--size WxH]   (default: 320x480, 480x800 and 768x1024)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/prefs.h"
#include "bench/sdl/board_screen.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/sdl/font_map.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "puzzles/choose_scene.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_sets.h"
#include "widgets/scoll.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::Director;
using platform::Vec2;

constexpr int kSet = 2;
constexpr int kPuzzles = 3633;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Positions of real length: a few middlegame placements with changing move numbers.
std::string fixtureFile() {
    const char* placements[] = {
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -",
        "2r2rk1/1b2qppp/p3pn2/1p6/3N4/P1N1P3/1P2QPPP/2RR2K1 b - -",
        "r4rk1/pp3ppp/2n1b3/q1pp4/3P4/P1PBPN2/5PPP/R2QK2R w KQ -",
        "6k1/pp3ppp/4p3/3r4/8/1P3N2/P4PPP/2R3K1 b - -",
    };
    std::string text;
    for (int n = 1; n <= kPuzzles; ++n) {
        std::string fen = std::string(placements[n % 4]) + " " + std::to_string(n % 50) + " " +
                          std::to_string(10 + n / 4);
        text += *puzzle::scrambleLine(puzzle::plainLine(fen)) + "\n";
    }
    return text;
}

// A resource folder that is the real one with the fixture as the set's file.
fs::path makeResources(const fs::path& dir) {
    const fs::path real = CHESS_RESOURCE_DIR, root = dir / "resources";
    fs::create_directories(root / "common");
    for (const char* folder : {"base", "hd", "ipad", "fonts"})
        fs::create_directory_symlink(real / folder, root / folder);
    for (const auto& entry : fs::directory_iterator(real / "common"))
        if (entry.path().filename() != puzzle::fileName(kSet))
            fs::create_symlink(entry.path(), root / "common" / entry.path().filename());
    std::string error;
    platform::writeFileAtomically((root / "common" / puzzle::fileName(kSet)).string(),
                                  fixtureFile(), &error);
    return root;
}

struct Figures {
    std::vector<double> frames;  // ms
    size_t maxCells = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void print(const char* what, const Figures& f) {
    std::printf(
        "  %-34s %6zu frames  median %6.3f  p95 %6.3f  p99 %6.3f  max %6.3f ms  cells <= %zu\n",
        what, f.frames.size(), percentile(f.frames, 0.5), percentile(f.frames, 0.95),
        percentile(f.frames, 0.99), percentile(f.frames, 1.0), f.maxCells);
}

class Bench {
  public:
    Bench(int w, int h, const fs::path& resources, const fs::path& data)
        : renderer_(platform::sdl::SdlRenderer::offscreen(w, h)),
          text_(platform::sdl::loadFontMap((resources / "fonts/fontmap.plist").string())) {
        platform::Paths paths;
        paths.resourceDir = resources.string();
        paths.dataDir = data.string();
        platform::setPaths(paths);
        platform::Preferences::shared().open((data / "preferences.xml").string());
        prefs::setPuzzleCount(kSet, kPuzzles);
        renderer_->setTextEngine(&text_);
        Director& d = Director::shared();
        d.reset();
        d.setWinSize({float(w), float(h)});
        d.setRenderer(renderer_.get());
        d.setTextEngine(&text_);
        bench::loadSheet(resources.string(), d.winSize());
    }
    ~Bench() {
        Director& d = Director::shared();
        d.reset();
        d.setRenderer(nullptr);
        d.setTextEngine(nullptr);
    }

    // Opens a new chooser of the set; the median time of `times` openings.
    double open(int times) {
        std::vector<double> ms;
        for (int i = 0; i < times; ++i) {
            auto start = Clock::now();
            Director::shared().runWithScene(ChooseScene::scene(kSet));
            Director::shared().mainLoop(1.f / 60);
            ms.push_back(msSince(start));
        }
        chooser_ =
            dynamic_cast<ChooseScene*>(Director::shared().runningScene()->children().front().get());
        table_ =
            dynamic_cast<platform::TableView*>(chooser_->getChildByTag(ChooseScene::kTableTag));
        return percentile(ms, 0.5);
    }

    // Flicks up the list, one after another, until its last row is in view.
    Figures flingToTheEnd() {
        table_->setContentOffset(table_->minContainerOffset());
        Figures f;
        auto& td = Director::shared().touchDispatcher();
        float x = 0.3f * Director::shared().winSize().width,
              low = 0.2f * Director::shared().winSize().height;
        while (table_->contentOffset().y < 0) {
            // A quick stroke of 3 frames, then the list glides until it has nearly stopped.
            Vec2 p{x, low};
            td.touchBegan(1, p);
            for (int i = 0; i < 3; ++i) {
                p.y += 0.15f * Director::shared().winSize().height;
                td.touchMoved(1, p);
                frame(f);
            }
            td.touchEnded(1, p);
            for (int i = 0; i < 90 && table_->contentOffset().y < 0; ++i) frame(f);
        }
        return f;
    }

    // Drags the thumb from the top of its track to its bottom, a few points a frame.
    Figures dragThumbDown() {
        table_->setContentOffset(table_->minContainerOffset());
        Figures f;
        auto& td = Director::shared().touchDispatcher();
        Vec2 p = chooser_->scrollThumb->position();
        td.touchBegan(1, p);
        for (; p.y > 1; p.y -= 3) {
            td.touchMoved(1, p);
            frame(f);
        }
        td.touchEnded(1, p);
        return f;
    }

    double lastPuzzle(int times) {
        std::vector<double> ms;
        for (int i = 0; i < times; ++i) {
            auto start = Clock::now();
            ChessBoard record = ChooseScene::GetAnswer(kPuzzles, kSet);
            ms.push_back(msSince(start));
            if (record.fen.empty()) return -1;
        }
        return percentile(ms, 0.5);
    }

  private:
    void frame(Figures& f) {
        auto start = Clock::now();
        Director::shared().mainLoop(1.f / 60);
        f.frames.push_back(msSince(start));
        f.maxCells = std::max(f.maxCells, table_->container()->children().size());
    }

    std::unique_ptr<platform::sdl::SdlRenderer> renderer_;
    platform::sdl::SdlTextEngine text_;
    ChooseScene* chooser_ = nullptr;
    platform::TableView* table_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> sizes = {{320, 480}, {480, 800}, {768, 1024}};
    if (argc == 3 && !std::strcmp(argv[1], "--size")) {
        int w = 0, h = 0;
        if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "usage: chooser_bench [--size WxH]\n");
            return 2;
        }
        sizes = {{w, h}};
    }
    const fs::path dir = fs::temp_directory_path() / ("chooser_bench_" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    const fs::path resources = makeResources(dir);
    std::printf("puzzle chooser, set of %d puzzles, offscreen, a frame = timers + drawing:\n",
                kPuzzles);
    int status = 0;
    for (auto [w, h] : sizes) {
        Bench bench(w, h, resources, dir / "data");
        std::printf("%dx%d: open %.2f ms (median of 20), GetAnswer(%d) %.3f ms (median of 50)\n", w,
                    h, bench.open(20), kPuzzles, bench.lastPuzzle(50));
        Figures fling = bench.flingToTheEnd();
        print("flicks from the first row to the last", fling);
        print("thumb dragged down its track", bench.dragThumbDown());
        if (fling.frames.empty()) status = 1;
    }
    fs::remove_all(dir);
    return status;
}
