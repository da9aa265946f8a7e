// Runs the program under test in a child process (POSIX: fork and exec),
// its standard output and standard error captured in unnamed files.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "test_support.h"

namespace fs = std::filesystem;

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

static RunResult run_command(std::vector<std::string> command, const std::string& dir, bool merged,
                             const RunLimits& limits) {
    int out_fd = temp_fd();
    int err_fd = merged ? out_fd : temp_fd();
    std::vector<char*> argv;
    for (auto& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (limits.file_size != 0) {
            // A write past the limit then fails with EFBIG, as on a full
            // disk, instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            const auto size = static_cast<rlim_t>(limits.file_size);
            const rlimit limit{size, size};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        if (limits.address_space != 0) {
            const auto size = static_cast<rlim_t>(limits.address_space);
            const rlimit limit{size, size};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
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
    close(out_fd);
    return result;
}

static RunResult run(const std::vector<std::string>& args, const std::string& dir, bool merged) {
    // MURALIS_WRAPPER, when set, is a command (words separated by blanks)
    // that runs the binary, such as a memory checker: it goes in front.
    std::vector<std::string> command;
    if (const char* wrapper = std::getenv("MURALIS_WRAPPER")) {
        std::istringstream words(wrapper);
        for (std::string word; words >> word;) command.push_back(word);
    }
    command.push_back(muralis_binary());
    command.insert(command.end(), args.begin(), args.end());
    RunResult result = run_command(command, dir, merged, RunLimits{});
    if (testing_windows_binary()) {
        result.out = unix_line_ends(result.out);
        result.err = unix_line_ends(result.err);
    }
    return result;
}

RunResult run_program(const std::vector<std::string>& command, const std::string& dir,
                      const RunLimits& limits) {
    return run_command(command, dir, false, limits);
}

RunResult run_muralis(const std::vector<std::string>& args, const std::string& dir) {
    return run(args, dir, false);
}

RunResult run_muralis_merged(const std::vector<std::string>& args, const std::string& dir) {
    return run(args, dir, true);
}
