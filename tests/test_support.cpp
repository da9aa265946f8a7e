/*
 * Provides the shared test helpers: temporary directories with random names that are deleted with
 * their contents, whole-file binary reads and writes, the expected banner text, and the choice of
 * the binary under test from the environment.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    // One generator, seeded once and shared by every TempDir; after 100 names already taken, the
    // constructor throws.
    static std::mt19937 random{std::random_device{}()};
    // create_directory is false when the name is taken: draw again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("muralis-test-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate)) {
            path_ = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

// The error_code overload keeps the destructor from throwing; a failed removal is ignored.
TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    // symlink_status counts a dangling link as present; with the error_code, a missing path gives
    // false instead of throwing.
    return fs::exists(fs::symlink_status(path, ec));
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so a file that failed to open also throws here.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void write_text(const std::string& path, const std::string& text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

std::string banner_with_notice() {
    return "MURALIS (v1.2b) - Extract GIF screen from snapshot file\n"
           "(c) 2026 the MURALIS authors, released 12 December 2026\n"
           "GIF(sm) is a service mark of CompuServe Incorporated, which owns the GIF format.\n";
}

std::string muralis_binary() {
    const char* chosen = std::getenv("MURALIS_BINARY");
    // An unset or empty MURALIS_BINARY falls back to the path compiled in as MURALIS_BINARY.
    return chosen != nullptr && *chosen != '\0' ? chosen : MURALIS_BINARY;
}

bool testing_windows_binary() {
    const char* target = std::getenv("MURALIS_TARGET");
    return target != nullptr && std::string(target) == "windows";
}
