// muralis-thumbnailer: the thumbnail of a snapshot's screen as a PNG file,
// for the file managers' thumbnail services (share/thumbnailers/). It reads
// no data file and no settings: the screen as muralis draws it by default,
// scaled down to the size asked for.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "thumbnail/screen_thumbnail.h"
#include "thumbnail/thumbnail_screen.h"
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

// Always returns 1, the exit status for no thumbnail or an unwritable OUTPUT, so callers return it
// directly.
int fail(const std::string& why) {
    std::cerr << "muralis-thumbnailer: " << why << '\n';
    return 1;
}

// Passed to write_row as its context: the encoder, and whether every row so far went through.
struct RowWriter {
    PngWriter& png;
    bool written = true;
};

void write_row(void* context, uint16_t, const uint8_t* rgb) {
    auto& writer = *static_cast<RowWriter*>(context);
    // After one failed row the && skips the encoder for the rest, while draw_thumbnail keeps
    // delivering rows.
    writer.written = writer.written && writer.png.write_row(rgb);
}

int make_thumbnail(const ThumbnailerOptions& options) {
    std::string path;
    if (const char* wrong = path_from_argument(options.input, path)) {
        return fail(options.input + ": " + wrong);
    }
    ThumbnailScreen screen;
    const std::string unread = screen.read(path.c_str());
    if (!unread.empty()) return fail(unread);
    const ScreenImage& image = screen.image();

    // The same size draw_thumbnail works out from options.size, so the PNG header's width and
    // height match the rows that arrive.
    const ThumbnailSize size = thumbnail_size(image.width, image.height, options.size);
    ReplacingFile output(options.output);
    std::FILE* file = output.open();
    if (file == nullptr)
        return fail("Cannot create " + options.output + ": " + std::strerror(errno));
    PngWriter png;
    RowWriter writer{png};
    // When begin fails, no row is drawn and the failure below reports png.error().
    writer.written = png.begin(file, size.width, size.height);
    if (writer.written) draw_thumbnail(image, options.size, write_row, &writer);
    // finish also fails when fewer rows arrived than the header promised.
    if (!writer.written || !png.finish()) {
        // The file's own error (a full disk) says more than the encoder's.
        return fail("Cannot write " + options.output + ": " +
                    (std::ferror(file) ? std::strerror(errno) : png.error()));
    }
    // Nothing before this call commits OUTPUT, so every failure above returns without committing
    // it; commit comes only after the whole PNG was encoded.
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
    // These are checked only after parsing succeeded; parse_options returns "" as soon as it sees
    // either option.
    if (options.action == ThumbnailerOptions::SHOW_HELP) {
        std::cout << USAGE << HELP;
        return 0;
    }
    if (options.action == ThumbnailerOptions::SHOW_VERSION) {
        std::cout << "muralis-thumbnailer " MURALIS_VERSION "\n";
        return 0;
    }
    // A failed allocation while reading, scaling or encoding ends with exit status 1 and a message
    // instead of terminating.
    try {
        return make_thumbnail(options);
    } catch (const std::bad_alloc&) {
        return fail("Out of memory");
    }
}
