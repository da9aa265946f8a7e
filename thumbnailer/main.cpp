// muralis-thumbnailer: the thumbnail of a snapshot's screen as a PNG file,
// for the file managers' thumbnail services (share/thumbnailers/). It reads
// no data file and no settings: the screen as muralis draws it by default,
// scaled down to the size asked for.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "snapshot/prepare_screen.h"
#include "snapshot/screen_image.h"
#include "thumbnail/screen_thumbnail.h"
#include "thumbnailer/file_uri.h"
#include "thumbnailer/options.h"
#include "thumbnailer/png_writer.h"
#include "thumbnailer/replacing_file.h"

namespace {

constexpr char USAGE[] = "Usage: muralis-thumbnailer [-s SIZE] INPUT OUTPUT\n";

constexpr char HELP[] =
    "Writes OUTPUT, a PNG file, as the thumbnail of the screen that the VESTRA\n"
    "snapshot INPUT (a path or a file:// URI) holds: the picture muralis makes\n"
    "of it with its defaults, scaled down so that its longer edge is at most\n"
    "SIZE pixels.\n"
    "\n"
    "  -s, --size SIZE  the longer edge's limit, 1 to 4096 (default 256)\n"
    "      --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Exit status: 0 with OUTPUT written, 1 when INPUT gives no thumbnail or\n"
    "OUTPUT cannot be written (OUTPUT is then left as it was), 2 for a wrong\n"
    "command line.\n";

int fail(const std::string& why) {
    std::cerr << "muralis-thumbnailer: " << why << '\n';
    return 1;
}

// The last line the converter printed, which says why it stopped (a
// warning may come before it), without its "ERROR: ".
std::string reason(const std::string& printed) {
    std::string line = printed;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line = line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
    if (line.compare(0, 7, "ERROR: ") == 0) line.erase(0, 7);
    return line.empty() ? "the snapshot cannot be read" : line;
}

// Reads the snapshot at path into image with the converter's own reader,
// whose messages are held back: a warning about a snapshot that converts
// is no concern of a thumbnail's, the message of one that fails is
// returned. "" when the screen is ready.
std::string read_screen(ScreenImage& image, const std::string& path) {
    std::ostringstream printed;
    std::streambuf* const standard_error = std::cerr.rdbuf(printed.rdbuf());
    const int result = prepare_screen(image, path.c_str());
    std::cerr.rdbuf(standard_error);
    return result == 0 ? std::string() : reason(printed.str());
}

struct RowWriter {
    PngWriter& png;
    bool written = true;
};

void write_row(void* context, uint16_t, const uint8_t* rgb) {
    auto& writer = *static_cast<RowWriter*>(context);
    writer.written = writer.written && writer.png.write_row(rgb);
}

int make_thumbnail(const ThumbnailerOptions& options) {
    std::string path;
    if (const char* wrong = path_from_argument(options.input, path)) {
        return fail(options.input + ": " + wrong);
    }
    // Built-in colours, the mode's own factors.
    ScreenImage image(1, 0, 0);
    const std::string unread = read_screen(image, path);
    if (!unread.empty()) return fail(unread);
    if (image.width == 0 || image.height == 0) {
        return fail("The screen has no picture: it is " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels.");
    }

    const ThumbnailSize size = thumbnail_size(image.width, image.height, options.size);
    ReplacingFile output(options.output);
    std::FILE* file = output.open();
    if (file == nullptr)
        return fail("Cannot create " + options.output + ": " + std::strerror(errno));
    PngWriter png;
    RowWriter writer{png};
    writer.written = png.begin(file, size.width, size.height);
    if (writer.written) draw_thumbnail(image, options.size, write_row, &writer);
    if (!writer.written || !png.finish()) {
        // The file's own error (a full disk) says more than the encoder's.
        return fail("Cannot write " + options.output + ": " +
                    (std::ferror(file) ? std::strerror(errno) : png.error()));
    }
    if (!output.commit())
        return fail("Cannot write " + options.output + ": " + std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ThumbnailerOptions options;
    const std::string wrong = parse_options(argc, argv, options);
    if (!wrong.empty()) {
        std::cerr << "muralis-thumbnailer: " << wrong << '\n' << USAGE;
        return 2;
    }
    if (options.action == ThumbnailerOptions::SHOW_HELP) {
        std::cout << USAGE << HELP;
        return 0;
    }
    if (options.action == ThumbnailerOptions::SHOW_VERSION) {
        std::cout << "muralis-thumbnailer " MURALIS_VERSION "\n";
        return 0;
    }
    try {
        return make_thumbnail(options);
    } catch (const std::bad_alloc&) {
        return fail("Out of memory");
    }
}
