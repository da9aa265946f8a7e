/*
 * Gives fuzz targets one private temporary directory, made with mkdtemp on the first
 * fuzz_temp_path call and removed at exit, plus a whole-file writer and a failure report that
 * aborts the process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::string temp_dir;

void remove_temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(temp_dir, ec);
}

}  // namespace

std::string fuzz_temp_path(const std::string& name) {
    // The directory is made once per process; every later name goes into the same one.
    if (temp_dir.empty()) {
        std::string templ =
            (std::filesystem::temp_directory_path() / "muralis-fuzz-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) fuzz_fail("cannot create a temporary directory");
        temp_dir = templ;
        // Registered only after mkdtemp succeeded, so the exit handler runs only once temp_dir
        // names the made directory.
        std::atexit(remove_temp_dir);
    }
    return temp_dir + "/" + name;
}

void write_bytes(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzz_fail("cannot create " + path);
    // A zero size skips fwrite, so data may then be null; fclose runs even after a short write so
    // the handle is released.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) fuzz_fail("cannot write " + path);
}

void fuzz_fail(const std::string& what) {
    std::fprintf(stderr, "\n*** %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}
