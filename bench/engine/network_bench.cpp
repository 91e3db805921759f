// network_bench: the evaluation network's cost per move and per evaluation, for each set of
// vector loops this processor runs and for the built-in width and wider ones.
//   network_bench [plies]      positions along random games (default 20000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chess/movegen.h"
#include "uci/nnue.h"

namespace {

using namespace chess;
using namespace eng;
using Clock = std::chrono::steady_clock;

// A network of `width` neurons whose weights follow a fixed pattern of small numbers: the
// loops' cost does not depend on what the weights are.
std::vector<unsigned char> patternImage(int width) {
    std::vector<unsigned char> image(nnue::fileSize(width));
    std::memcpy(image.data(), nnue::MAGIC, 4);
    std::memcpy(image.data() + 4, &width, 4);
    for (size_t at = 8; at + 4 < image.size(); at += 2) {
        const int16_t v = int16_t(int(at * 7919 % 61) - 30);
        std::memcpy(image.data() + at, &v, 2);
    }
    return image;
}

// The moves of random games, each with the position before it.
struct Step {
    Position before;
    Move move;
};

std::vector<Step> randomSteps(int plies) {
    std::vector<Step> steps;
    std::mt19937 rng(1);
    Position pos;
    while (int(steps.size()) < plies) {
        MoveList l;
        generateLegal<GEN_ALL>(pos, l);
        if (!l.size || pos.rule50() >= 100) {
            pos = Position();
            continue;
        }
        Move m = l.moves[rng() % l.size];
        Position alone;                       // without the game's history
        if (!alone.setFen(pos.fen())) break;  // a position's own text always reads back
        steps.push_back({alone, m});
        pos.makeMove(m);
    }
    return steps;
}

double nanosPer(Clock::time_point since, size_t count) {
    return std::chrono::duration<double, std::nano>(Clock::now() - since).count() / double(count);
}

}  // namespace

int main(int argc, char** argv) {
    const int plies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
    std::vector<Step> steps = randomSteps(plies);
    std::vector<DirtyPieces> dirty;
    for (Step& s : steps) {
        Position p = s.before;
        p.makeMove(s.move);
        dirty.push_back(p.history().back().dirty);
    }
    std::printf("%d moves of random games, best of 3 runs\n", plies);
    // The last column, the sum of every output, is the same for every set of loops.
    std::printf("%-10s %6s %12s %12s %12s %14s\n", "loops", "width", "refresh ns", "update ns",
                "output ns", "outputs' sum");
    for (int width : {0, 256, 512}) {
        std::vector<unsigned char> image;
        if (width) {
            image = patternImage(width);
            nnue::load(image.data(), image.size());
        }
        for (const std::string& name : nnue::kernelNames()) {
            nnue::useKernels(name);
            nnue::Accumulator a, b;
            double refresh = 1e9, update = 1e9, output = 1e9;
            long sink = 0;
            for (int run = 0; run < 3; ++run) {
                auto t0 = Clock::now();
                for (const Step& s : steps) nnue::refresh(s.before, a);
                refresh = std::min(refresh, nanosPer(t0, steps.size()));
                t0 = Clock::now();
                for (size_t i = 0; i < dirty.size(); ++i)
                    nnue::update(i % 2 ? b : a, dirty[i], i % 2 ? a : b);
                update = std::min(update, nanosPer(t0, dirty.size()));
                t0 = Clock::now();
                for (const Step& s : steps) {
                    sink += nnue::output(a, s.before.sideToMove());
                    a.values[0][sink & 31] ^= 1;  // keeps each call's input new
                }
                output = std::min(output, nanosPer(t0, steps.size()));
            }
            std::printf("%-10s %6d %12.1f %12.1f %12.1f %14ld\n", name.c_str(), nnue::hidden(),
                        refresh, update, output, sink);
        }
    }
    nnue::loadBuiltIn();
    return 0;
}
