// The conversion benchmark: MURALIS against a giflib-based converter on the
// screens of bench_cases.
//
//   muralis_bench [Google Benchmark options]  times every case with both
//   muralis_bench --verify DIR   writes both GIFs of every case into DIR
//                                (ours as <stem>.GIF) and checks that they
//                                decode to the same pixels and colours
//   muralis_bench --make CASE muralis|giflib DIR
//                                writes the case's snapshot into DIR
//   muralis_bench --one CASE muralis|giflib DIR
//                                one conversion of that snapshot only, for
//                                callgrind and /usr/bin/time; the work is in
//                                bench_convert_muralis / bench_convert_giflib;
//                                prints the peak resident KB before and after
//   muralis_bench --floor CASE DIR
//                                the string-table work alone of the case's
//                                compression (probe_floor.h), in
//                                bench_probe_floor, for callgrind; converts
//                                the snapshot made there before to get the
//                                pixels
//   muralis_bench --list         the case names, widths and heights
//   muralis_bench --args CASE    the program's arguments that convert the
//                                case's snapshot as the benchmark does
//   muralis_bench --smoke        the tiny case once with both, and the check
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "driver/command_line.h"
#include "giflib_converter.h"
#include "probe_floor.h"

namespace {

// Swallows the progress line and the screen report.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

NullBuffer null_buffer;

std::string snapshot_name(const BenchCase& c) {
    return case_stem(c) + ".SNA";
}

bool write_snapshot(const BenchCase& c, const std::string& dir) {
    std::vector<uint8_t> bytes = make_case_snapshot(c);
    std::string path = dir + "/" + snapshot_name(c);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// The measured work, kept out of line so that callgrind can collect exactly
// one whole conversion (--toggle-collect). Both run in the current
// directory, where the snapshot is.
extern "C" __attribute__((noinline)) int bench_convert_muralis(const char* sna, int h, int v) {
    // The same call the batch loop makes: reads the snapshot, derives the
    // geometry, prints the report and writes <stem>.GIF.
    return convert_snapshot(sna, 1, h, v);
}

extern "C" __attribute__((noinline)) int bench_convert_giflib(const char* sna, const char* gif,
                                                              int h, int v) {
    return giflib_convert(sna, gif, h, v);
}

extern "C" __attribute__((noinline)) std::size_t bench_probe_floor(const uint8_t* pixels,
                                                                   std::size_t count, int cs) {
    return probe_floor(pixels, count, cs);
}

namespace {

int convert_muralis(const BenchCase& c) {
    std::streambuf* console = std::cout.rdbuf(&null_buffer);
    int result = bench_convert_muralis(snapshot_name(c).c_str(), c.hfactor, c.vfactor);
    std::cout.rdbuf(console);
    return result;
}

int convert_giflib(const BenchCase& c) {
    std::string gif = case_stem(c) + ".giflib.gif";
    return bench_convert_giflib(snapshot_name(c).c_str(), gif.c_str(), c.hfactor, c.vfactor);
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> colours;
    std::vector<uint8_t> pixels;
};

bool decode(const std::string& path, Decoded& d) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap != nullptr;
    if (ok) {
        d.width = gif->SWidth;
        d.height = gif->SHeight;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            d.colours.insert(d.colours.end(), {c.Red, c.Green, c.Blue});
        }
        const SavedImage& image = gif->SavedImages[0];
        std::size_t n = static_cast<std::size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
        d.pixels.assign(image.RasterBits, image.RasterBits + n);
    }
    DGifCloseFile(gif, &error);
    return ok;
}

// Converts the case with both converters in the current directory and
// compares the decoded pictures. Prints a line for a failure.
bool check_case(const BenchCase& c) {
    if (!write_snapshot(c, ".")) {
        std::cerr << c.name << ": cannot write the snapshot\n";
        return false;
    }
    if (convert_muralis(c) != 0 || convert_giflib(c) != 0) {
        std::cerr << c.name << ": a conversion failed\n";
        return false;
    }
    Decoded ours, theirs;
    if (!decode(case_stem(c) + ".GIF", ours) || !decode(case_stem(c) + ".giflib.gif", theirs)) {
        std::cerr << c.name << ": a GIF does not decode\n";
        return false;
    }
    if (ours.width != c.width || ours.height != c.height || ours.width != theirs.width ||
        ours.height != theirs.height || ours.colours != theirs.colours ||
        ours.pixels != theirs.pixels) {
        std::cerr << c.name << ": the two pictures differ\n";
        return false;
    }
    return true;
}

int verify(const std::string& dir, bool tiny_only) {
    if (chdir(dir.c_str()) != 0) {
        std::cerr << "cannot enter " << dir << '\n';
        return 1;
    }
    bool ok = true;
    for (const BenchCase& c : bench_cases()) {
        if (tiny_only && c.name != "text/m1/tiny") continue;
        if (check_case(c))
            std::cerr << c.name << ": same pixels\n";
        else
            ok = false;
    }
    return ok ? 0 : 1;
}

// Writes the case's snapshot into dir (--make), or converts the snapshot
// made there before (--one), so that the converting process does nothing
// else and its peak resident size is the conversion's.
int run_one(const std::string& what, const std::string& name, const std::string& impl,
            const std::string& dir) {
    const BenchCase* c = find_case(name);
    if (c == nullptr || (impl != "muralis" && impl != "giflib") || chdir(dir.c_str()) != 0) {
        std::cerr << "usage: muralis_bench --make|--one CASE muralis|giflib DIR\n";
        return 2;
    }
    if (what == "--make") return write_snapshot(*c, ".") ? 0 : 1;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    int result = impl == "muralis" ? convert_muralis(*c) : convert_giflib(*c);
    getrusage(RUSAGE_SELF, &after);
    std::fprintf(stderr, "maxrss_kb %ld %ld\n", before.ru_maxrss, after.ru_maxrss);
    return result;
}

// The floor of the case whose snapshot is in dir: its pixels, decoded from
// our GIF, through bench_probe_floor.
int run_floor(const std::string& name, const std::string& dir) {
    const BenchCase* c = find_case(name);
    if (c == nullptr || chdir(dir.c_str()) != 0) {
        std::cerr << "usage: muralis_bench --floor CASE DIR\n";
        return 2;
    }
    Decoded d;
    if (convert_muralis(*c) != 0 || !decode(case_stem(*c) + ".GIF", d)) return 1;
    const std::size_t colours = d.colours.size() / 3;
    int cs = 2;
    while ((std::size_t{1} << cs) < colours) ++cs;
    std::size_t strings = bench_probe_floor(d.pixels.data(), d.pixels.size(), cs);
    std::fprintf(stderr, "strings %zu\n", strings);
    return 0;
}

void bm_muralis(benchmark::State& state, const BenchCase* c) {
    for (auto _ : state)
        if (convert_muralis(*c) != 0) state.SkipWithError("conversion failed");
    state.counters["pixels"] = static_cast<double>(c->width) * c->height;
}

void bm_giflib(benchmark::State& state, const BenchCase* c) {
    for (auto _ : state)
        if (convert_giflib(*c) != 0) state.SkipWithError("conversion failed");
    state.counters["pixels"] = static_cast<double>(c->width) * c->height;
}

}  // namespace

int main(int argc, char** argv) {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--verify" && argc == 3) return verify(argv[2], false);
    if ((first == "--make" || first == "--one") && argc == 5)
        return run_one(first, argv[2], argv[3], argv[4]);
    if (first == "--floor" && argc == 4) return run_floor(argv[2], argv[3]);
    if (first == "--smoke") {
        char dir[] = "/tmp/muralis_bench_XXXXXX";
        if (mkdtemp(dir) == nullptr) return 1;
        int result = verify(dir, true);
        for (const char* name : {"text_m1_tiny.SNA", "text_m1_tiny.GIF", "text_m1_tiny.giflib.gif"})
            std::remove(name);
        rmdir(dir);
        return result;
    }
    if (first == "--args" && argc == 3) {
        const BenchCase* c = find_case(argv[2]);
        if (c == nullptr) return 2;
        std::printf("/h %d /v %d %s\n", c->hfactor, c->vfactor, snapshot_name(*c).c_str());
        return 0;
    }
    if (first == "--list") {
        for (const BenchCase& c : bench_cases())
            std::printf("%s %u %u\n", c.name.c_str(), c.width, c.height);
        return 0;
    }

    char dir[] = "/tmp/muralis_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
    for (const BenchCase& c : bench_cases()) {
        if (!write_snapshot(c, ".")) return 1;
        benchmark::RegisterBenchmark(("muralis/" + c.name).c_str(), bm_muralis, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib/" + c.name).c_str(), bm_giflib, &c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const BenchCase& c : bench_cases()) {
        std::remove(snapshot_name(c).c_str());
        std::remove((case_stem(c) + ".GIF").c_str());
        std::remove((case_stem(c) + ".giflib.gif").c_str());
    }
    rmdir(dir);
    return 0;
}
