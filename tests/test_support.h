// Helpers shared by the tests: temporary directories, whole-file reads and
// writes, running the real muralis binary with its outputs captured, and
// giflib's reading of a GIF. Snapshot fixtures come from snapshot_writer.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot_writer.h"

using Bytes = std::vector<uint8_t>;

// A fresh empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

  private:
    std::string path_;
};

Bytes read_file(const std::string& path);
bool file_exists(const std::string& path);
void write_file(const std::string& path, const Bytes& bytes);
void write_text(const std::string& path, const std::string& text);

struct RunResult {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status, or -1 when the process did not exit normally
};

// The program under test: $MURALIS_BINARY when set (such as the Windows
// build's muralis.exe, run through MURALIS_WRAPPER=wine), else the one built
// beside the tests.
std::string muralis_binary();

// True when MURALIS_TARGET is "windows": the program under test is the
// Windows build. Its console text comes with CR LF line ends, which the runs
// below turn into '\n'; the cases that write to /dev/full skip.
bool testing_windows_binary();

// Runs the muralis binary with the arguments in directory dir, with no
// standard input; standard output and standard error captured apart.
RunResult run_muralis(const std::vector<std::string>& args, const std::string& dir);

// The same, with standard output and standard error going to one file; the
// result's out holds both in the order written, err stays empty.
RunResult run_muralis_merged(const std::vector<std::string>& args, const std::string& dir);

// Limits set on a program that run_program starts, 0 for none: the size of
// a file it may write, where a write past it fails with EFBIG as on a full
// disk, and its address space.
struct RunLimits {
    long file_size = 0;
    long address_space = 0;
};

// Runs command (a program and its arguments; POSIX only) in directory dir
// with no standard input, its outputs captured apart, under limits.
RunResult run_program(const std::vector<std::string>& command, const std::string& dir,
                      const RunLimits& limits = RunLimits{});

// A GIF decoded by giflib, a decoder we did not write: the size and pixels of
// its one image and its global colour table. ok is false (and error says
// why) when giflib cannot read the file or it holds other than one image.
struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    std::vector<int> pixels;       // row by row
    std::vector<uint8_t> colours;  // red, green, blue per entry
};
// giflib is built for the host only: in a cross build giflib_available() is
// false and the decoders give ok false.
bool giflib_available();
Decoded giflib_decode_file(const std::string& path);
Decoded giflib_decode(const Bytes& gif);

// The banner and notice lines that begin the output of every run with
// arguments.
std::string banner_with_notice();
