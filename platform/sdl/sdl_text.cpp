/*
 * Turns UTF-8 text into lines of single-font runs and paints them as one white block whose alpha
 * holds the glyph coverage. Measuring and rendering both start from the same cached layout, so the
 * size reported for a text and the block drawn for it agree. A cache miss decodes the text, picks
 * a font for the characters, wraps to the box and stores the result. Cached runs hold raw font
 * pointers owned by the font cache, which closes them only in the destructor.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/sdl/sdl_file.h"
#include "platform/utf8.h"

namespace platform::sdl {

namespace {

// Layouts are cheap to rebuild; the cap only keeps a changing clock text from growing
// the cache without end.
constexpr size_t kMaxLayouts = 512;

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Ideographs and their punctuation may break a line anywhere, as there are no spaces.
bool breaksAnywhere(char32_t c) {
    // The first range takes in CJK punctuation such as U+3002 as well as ideographs, so a closing
    // mark ends the word loop in buildLayout and is then attached by neverStartsLine.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation stays with the character before it rather than start a line.
bool neverStartsLine(char32_t c) {
    static const std::u32string kClosing =
        U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B"
        U"\uFF09\u300D\u300F\u3011\u3009\u300B\u201D";
    return kClosing.find(c) != std::u32string::npos || c == ',' || c == '.' || c == '!' ||
           c == '?' || c == ':' || c == ';' || c == ')';
}

// The key must hold every style field that buildLayout reads, or a changed style would get a stale
// layout. The separator keeps neighbouring fields from running together, and the text comes last
// because it is the freest field.
std::string layoutKey(const TextStyle& s, const std::string& text) {
    return s.font + '\x1f' + std::to_string(s.size) + '\x1f' + std::to_string(s.boxWidth) + '\x1f' +
           std::to_string(s.boxHeight) + '\x1f' + std::to_string(static_cast<int>(s.align)) +
           '\x1f' + text;
}

}  // namespace

SdlTextEngine::SdlTextEngine(std::map<std::string, std::string> fontFiles)
    : files_(std::move(fontFiles)) {
    // The flag lets the destructor balance a successful start only. After a failure the engine
    // still answers calls: openFile yields null fonts and layouts come out empty.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log("fonts: SDL_ttf failed to start: %s", TTF_GetError());
}

SdlTextEngine::~SdlTextEngine() {
    // Fonts are closed before TTF_Quit because closing one needs the library running. Null entries
    // are opens that failed.
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ttfReady_) TTF_Quit();
}

// An unmapped name resolves to the "default" file, or to an empty string that openFile turns into
// a null font.
std::string SdlTextEngine::fileFor(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    auto it = files_.find("default");
    if (warned_.insert(name).second) {
        if (it != files_.end()) {
            log("fonts: no font mapped for \"%s\", using the default font", name.c_str());
        } else {
            log("fonts: no font mapped for \"%s\" and no default font", name.c_str());
        }
    }
    return it != files_.end() ? it->second : std::string();
}

// One entry per file and pixel size. A failed open is stored as null too, so the same file and
// size is neither tried nor logged again.
TTF_Font* SdlTextEngine::openFile(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (ttfReady_ && !file.empty()) {
        // The argument 1 hands the stream to SDL_ttf, which closes it with the font or when
        // opening fails.
        f = TTF_OpenFontRW(openForReading(file), 1, size);
        if (!f) log("fonts: cannot open %s: %s", file.c_str(), TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

// Names may share a file, so duplicates are dropped. With default on A, body on A, title on B and
// cjk on C the result is A, B, C.
std::vector<std::string> SdlTextEngine::fallbackFiles() const {
    std::vector<std::string> files;
    auto add = [&](const std::string& f) {
        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    };
    if (auto it = files_.find("default"); it != files_.end()) add(it->second);
    for (const auto& [name, file] : files_)
        if (name != "cjk") add(file);
    if (auto it = files_.find("cjk"); it != files_.end()) add(it->second);
    return files;
}

// Tries the mapped file, then the others in fallback order; null means that no mapped file opens
// at this size.
TTF_Font* SdlTextEngine::font(const std::string& name, int size) {
    const std::string file = fileFor(name);
    if (TTF_Font* f = openFile(file, size)) return f;
    for (const std::string& other : fallbackFiles()) {
        TTF_Font* f = other == file ? nullptr : openFile(other, size);
        if (!f) continue;
        // The prefix keeps this warning apart from the one fileFor records under the bare name in
        // the same set.
        if (warned_.insert("open " + name).second)
            log("fonts: \"%s\" does not open; using %s", name.c_str(), other.c_str());
        return f;
    }
    return nullptr;
}

bool SdlTextEngine::canShowText() { return font("default", 16) != nullptr; }

// The reference points into the cache. It survives later insertions but not the clearing below, so
// callers must not keep it across another layout call.
const SdlTextEngine::Layout& SdlTextEngine::layout(const TextStyle& style,
                                                   const std::string& utf8) {
    auto key = layoutKey(style, utf8);
    if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    // Clearing happens before the insertion, so the entry about to be returned is not lost.
    if (layouts_.size() >= kMaxLayouts) layouts_.clear();
    return layouts_.emplace(std::move(key), buildLayout(style, utf8)).first->second;
}

SdlTextEngine::Layout SdlTextEngine::buildLayout(const TextStyle& style, const std::string& utf8) {
    Layout out;
    // Rounds to whole pixels, at least 1: 12.5 becomes 13 and 0.3 becomes 1.
    const int px = std::max(1, static_cast<int>(std::lround(style.size)));
    TTF_Font* main = font(style.font, px);
    if (!main) return out;
    // Opened directly rather than through font(), so a cjk file that fails gives null and the main
    // font takes all characters instead of some other fallback.
    auto cjkIt = files_.find("cjk");
    TTF_Font* cjk = cjkIt != files_.end() ? openFile(cjkIt->second, px) : nullptr;

    const std::vector<char32_t> cps = decodeUtf8(utf8);
    auto fontOf = [&](char32_t c) {
        if (isSpace(c) || c > 0xFFFF || TTF_GlyphIsProvided32(main, c) || !cjk) return main;
        return TTF_GlyphIsProvided32(cjk, c) ? cjk : main;
    };
    // Runs of one font each; widths come from SDL_ttf so drawing matches measuring.
    auto makeLine = [&](size_t begin, size_t end) {
        Line line;
        size_t i = begin;
        while (i < end) {
            TTF_Font* f = fontOf(cps[i]);
            size_t j = i + 1;
            while (j < end && fontOf(cps[j]) == f) ++j;
            // A run starts at the width gathered so far: runs 20 and 32 wide get x 0 and 20, and
            // the line ends at 52.
            Run run{f, encodeUtf8(cps, i, j), line.width};
            int w = 0, h = 0;
            TTF_SizeUTF8(f, run.text.c_str(), &w, &h);
            line.width += w;
            line.runs.push_back(std::move(run));
            i = j;
        }
        return line;
    };
    // Spaces at a wrapped line's end are neither measured nor drawn, so they cannot push a fitting
    // word to the next line.
    auto trimmedEnd = [&](size_t begin, size_t end) {
        while (end > begin && isSpace(cps[end - 1])) --end;
        return end;
    };

    const float box = style.boxWidth;
    size_t para = 0;
    // The comparison includes the end so that empty text gives one empty line and "a" followed by
    // a newline gives two.
    while (para <= cps.size()) {
        size_t paraEnd = para;
        while (paraEnd < cps.size() && cps[paraEnd] != '\n') ++paraEnd;
        if (box <= 0) {
            out.lines.push_back(makeLine(para, paraEnd));
        } else {
            // Greedy wrap: break after spaces or next to ideographs; a word wider than
            // the box is split between characters.
            const size_t before = out.lines.size();
            size_t start = para;
            while (true) {
                while (start < paraEnd && isSpace(cps[start])) ++start;
                if (start >= paraEnd) break;
                size_t end = start, lastBreak = start;
                // Adds one unit at a time: a word, a space or an ideograph. With 10-pixel
                // characters and a box of 80, "one two three" accepts "one two" (70), refuses the
                // whole (130) and breaks at index 8, after the space.
                while (end < paraEnd) {
                    size_t next = end + 1;
                    if (!isSpace(cps[end]) && !breaksAnywhere(cps[end])) {
                        while (next < paraEnd && !isSpace(cps[next]) && !breaksAnywhere(cps[next]))
                            ++next;
                    }
                    // Closing marks join the unit before them, so both fit or both move to the
                    // next line.
                    while (!isSpace(cps[end]) && next < paraEnd && neverStartsLine(cps[next]))
                        ++next;
                    // The whole line is measured again rather than adding unit widths, so the test
                    // uses the same width the finished line will have.
                    if (makeLine(start, trimmedEnd(start, next)).width > box) break;
                    end = next;
                    lastBreak = end;
                }
                if (lastBreak == start) {
                    // Not even the first word fits: take as many characters as fit.
                    lastBreak = start + 1;
                    // One character is taken even if it is wider than the box; otherwise start
                    // would not advance and the loop would not end. With 10-pixel characters and a
                    // box of 35, three are taken.
                    while (lastBreak < paraEnd && makeLine(start, lastBreak + 1).width <= box)
                        ++lastBreak;
                }
                out.lines.push_back(makeLine(start, trimmedEnd(start, lastBreak)));
                start = lastBreak;
            }
            // A blank paragraph, or one of spaces only, still takes up a line.
            if (out.lines.size() == before) out.lines.push_back(Line{});
        }
        para = paraEnd + 1;
    }

    bool usesCjk = false;
    for (const Line& l : out.lines) {
        for (const Run& r : l.runs) usesCjk |= r.font != main;
    }
    out.lineHeight = TTF_FontLineSkip(main);
    out.ascent = TTF_FontAscent(main);
    // A run with a font other than main must use cjk, so cjk is not null here. Text without such
    // runs keeps the main font's tighter spacing.
    if (usesCjk) {
        out.lineHeight = std::max(out.lineHeight, TTF_FontLineSkip(cjk));
        out.ascent = std::max(out.ascent, TTF_FontAscent(cjk));
    }
    int widest = 0;
    for (const Line& l : out.lines) widest = std::max(widest, l.width);
    out.size.width = box > 0 ? box : static_cast<float>(widest);
    // A set box height wins over the line count; lines below it are cut off when blitted.
    out.size.height = style.boxHeight > 0
                          ? style.boxHeight
                          : static_cast<float>(out.lineHeight * static_cast<int>(out.lines.size()));
    return out;
}

Size SdlTextEngine::measure(const TextStyle& style, const std::string& utf8) {
    return layout(style, utf8).size;
}

SurfacePtr SdlTextEngine::render(const TextStyle& style, const std::string& utf8) {
    const Layout& lay = layout(style, utf8);
    const int w = static_cast<int>(std::ceil(lay.size.width));
    const int h = static_cast<int>(std::ceil(lay.size.height));
    if (w <= 0 || h <= 0 || lay.lines.empty()) return nullptr;
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return nullptr;
    // White with zero alpha, so blending glyphs onto it keeps their edges white.
    SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        const Line& line = lay.lines[i];
        int left = 0;
        if (style.align == TextAlign::Center) left = (w - line.width) / 2;
        if (style.align == TextAlign::Right) left = w - line.width;
        // With a line height of 20 and an ascent of 16, the second line's baseline is at 36.
        const int baseline = static_cast<int>(i) * lay.lineHeight + lay.ascent;
        for (const Run& run : line.runs) {
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white));
            if (!glyphs) continue;
            // Subtracting the run's own ascent puts both fonts on one baseline: in a line with
            // ascent 18, a run with ascent 15 starts 3 pixels lower.
            SDL_Rect at{left + run.x, baseline - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
            // Where glyph boxes overlap, blending adds coverage; a plain copy would erase earlier
            // pixels with transparent ones.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &at);
        }
    }
    return block;
}

}  // namespace platform::sdl
