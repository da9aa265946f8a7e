#include "test_support.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string templ = (fs::temp_directory_path() / "muralis-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void write_text(const std::string& path, const std::string& text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

Bytes make_snapshot(const SnapshotFields& fields) {
    Bytes file(256, 0);
    const char signature[] = "ZK - SNA";
    for (int i = 0; i < 8; ++i) file[i] = static_cast<uint8_t>(signature[i]);
    file[16] = fields.version;
    for (int i = 0; i < 17; ++i) file[47 + i] = fields.inks[i];
    file[64] = fields.mode;
    for (int i = 0; i < 18; ++i) file[67 + i] = fields.crtc[i];
    file[107] = static_cast<uint8_t>(fields.memory_kb & 0xFF);
    file[108] = static_cast<uint8_t>(fields.memory_kb >> 8);
    for (int i = 0; i < 6; ++i) file[111 + i] = fields.mode_values[i];
    file.insert(file.end(), fields.ram.begin(), fields.ram.end());
    if (fields.memory_kb == 128) file.resize(256 + 131072, 0);
    return file;
}

static std::string slurp_fd(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    return text;
}

static int temp_fd() {
    std::string templ = (fs::temp_directory_path() / "muralis-out-XXXXXX").string();
    int fd = mkstemp(templ.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    unlink(templ.c_str());
    return fd;
}

std::string muralis_binary() {
    const char* chosen = std::getenv("MURALIS_BINARY");
    return chosen != nullptr && *chosen != '\0' ? chosen : MURALIS_BINARY;
}

bool testing_windows_binary() {
    const char* target = std::getenv("MURALIS_TARGET");
    return target != nullptr && std::string(target) == "windows";
}

// The Windows program writes its console text with CR LF line ends; they
// become '\n' here, and a bare LF is marked so that no comparison passes.
static std::string unix_line_ends(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += "<LF without CR>";
        out += text[i];
    }
    return out;
}

static RunResult run(const std::vector<std::string>& args, const std::string& dir, bool merged) {
    int out_fd = temp_fd();
    int err_fd = merged ? out_fd : temp_fd();
    // MURALIS_WRAPPER, when set, is a command (words separated by blanks)
    // that runs the binary, such as a memory checker: it goes in front.
    std::vector<std::string> copies;
    if (const char* wrapper = std::getenv("MURALIS_WRAPPER")) {
        std::istringstream words(wrapper);
        for (std::string word; words >> word;) copies.push_back(word);
    }
    copies.push_back(muralis_binary());
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (chdir(dir.c_str()) != 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RunResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = slurp_fd(out_fd);
    if (!merged) {
        result.err = slurp_fd(err_fd);
        close(err_fd);
    }
    if (testing_windows_binary()) {
        result.out = unix_line_ends(result.out);
        result.err = unix_line_ends(result.err);
    }
    close(out_fd);
    return result;
}

RunResult run_muralis(const std::vector<std::string>& args, const std::string& dir) {
    return run(args, dir, false);
}

RunResult run_muralis_merged(const std::vector<std::string>& args, const std::string& dir) {
    return run(args, dir, true);
}

std::string banner_with_notice() {
    return "MURALIS (v1.2b) - Extract GIF screen from snapshot file\n"
           "(c) 2026 the MURALIS authors, released 12 December 2026\n"
           "GIF(sm) is a service mark of CompuServe Incorporated, which owns the GIF format.\n";
}

Decoded giflib_decode_file(const std::string& path) {
    Decoded out;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (file == nullptr) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(file) != GIF_OK) {
        out.error = GifErrorString(file->Error);
    } else if (file->ImageCount != 1) {
        out.error = "not one image";
    } else {
        const SavedImage& image = file->SavedImages[0];
        out.ok = true;
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        out.pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(out.width) *
                                                                   static_cast<size_t>(out.height));
        if (file->SColorMap != nullptr) {
            for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
                const GifColorType& colour = file->SColorMap->Colors[i];
                out.colours.insert(out.colours.end(), {colour.Red, colour.Green, colour.Blue});
            }
        }
    }
    DGifCloseFile(file, &error);
    return out;
}

Decoded giflib_decode(const Bytes& gif) {
    TempDir dir;
    write_file(dir.file("decode.gif"), gif);
    return giflib_decode_file(dir.file("decode.gif"));
}
