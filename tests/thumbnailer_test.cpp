// The thumbnailer's command line and the files its input argument names.
#include <gtest/gtest.h>

#include "thumbnailer/file_uri.h"
#include "thumbnailer/options.h"

namespace {

// path_from_argument returns null on success and writes the path; otherwise it returns a message.
// Arguments without a scheme are kept as paths. The scheme and localhost match in any case, and
// %XX escapes decode in either hex case. Arguments are refused for another scheme or host, no
// path, a relative file: path, an encoded '/' or NUL, a broken escape, or a query or fragment.
TEST(PathFromArgument, PathsAndFileUris) {
    struct Case {
        const char* argument;
        const char* path;  // null: refused
    } cases[] = {
        {"/home/ann/GAME.SNA", "/home/ann/GAME.SNA"},
        {"games/a:b.sna", "games/a:b.sna"},  // no scheme before "//": a path
        {"c:game.sna", "c:game.sna"},
        {"file:///home/ann/GAME.SNA", "/home/ann/GAME.SNA"},
        {"FILE:///x.sna", "/x.sna"},
        {"file://localhost/x.sna", "/x.sna"},
        {"file://LocalHost/x.sna", "/x.sna"},
        {"file:/x.sna", "/x.sna"},
        {"file:///my%20games/%c3%a9t%C3%A9%25.sna", "/my games/\xc3\xa9t\xc3\xa9%.sna"},
        {"file:///a%3Fb%23c.sna", "/a?b#c.sna"},
        {"http://example.com/x.sna", nullptr},
        {"sftp://host/x.sna", nullptr},
        {"file://otherhost/x.sna", nullptr},
        {"file://", nullptr},
        {"file:x.sna", nullptr},
        {"file:///a%2Fb.sna", nullptr},
        {"file:///a%00b.sna", nullptr},
        {"file:///a%4.sna", nullptr},
        {"file:///a%zz.sna", nullptr},
        {"file:///a%", nullptr},
        {"file:///a.sna?x=1", nullptr},
        {"file:///a.sna#top", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The marker is checked only in accepted cases, where path must have been overwritten.
        std::string path = "unchanged";
        const char* wrong = path_from_argument(c.argument, path);
        if (c.path == nullptr) {
            EXPECT_NE(wrong, nullptr);
        } else {
            // Streaming wrong prints the refusal message if an accepted case is refused.
            EXPECT_EQ(wrong, nullptr) << wrong;
            EXPECT_EQ(path, c.path);
        }
    }
}

// parse_options returns "" on success, or else the message. The cases show a default size of 256,
// SIZE joined to -s or given after --size=, options after the operands, "--" ending the options so
// "-in" is a file, "-" as a file, and the arguments after --help going unjudged.
TEST(ParseOptions, SizesFilesAndMistakes) {
    struct Case {
        std::vector<const char*> args;
        std::string error;  // "" when accepted
        // size and action are only checked for accepted cases; the defaults fill the error cases.
        unsigned size = 0;
        ThumbnailerOptions::Action action = ThumbnailerOptions::MAKE_THUMBNAIL;
    } cases[] = {
        {{"in", "out"}, "", 256, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"-s", "128", "in", "out"}, "", 128, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"-s128", "in", "out"}, "", 128, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"--size", "1024", "in", "out"}, "", 1024, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"in", "--size=1", "out"}, "", 1, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"-s", "4096", "in", "out"}, "", 4096, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"--", "-in", "-out"}, "", 256, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"-", "out"}, "", 256, ThumbnailerOptions::MAKE_THUMBNAIL},
        {{"--help", "-s", "x"}, "", 256, ThumbnailerOptions::SHOW_HELP},
        {{"--version"}, "", 256, ThumbnailerOptions::SHOW_VERSION},
        {{"-s", "0", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"-s", "4097", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"-s", "99999999999", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"-s", "-5", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"-s", "12x", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"-s", "", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"--size=", "in", "out"}, "SIZE must be a whole number from 1 to 4096"},
        {{"in", "out", "-s"}, "the option -s needs a SIZE"},
        {{"-x", "in", "out"}, "unknown option -x"},
        {{"--sizes=3", "in", "out"}, "unknown option --sizes=3"},
        {{"in"}, "INPUT and OUTPUT are needed"},
        {{}, "INPUT and OUTPUT are needed"},
        {{"a", "b", "c"}, "too many arguments"},
    };
    for (const Case& c : cases) {
        // The program name is prepended as argv[0], so parse_options sees a full argv.
        std::vector<const char*> argv{"muralis-thumbnailer"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        ThumbnailerOptions options;
        EXPECT_EQ(parse_options(static_cast<int>(argv.size()), argv.data(), options), c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(options.size, c.size);
        EXPECT_EQ(options.action, c.action);
    }
}

}  // namespace
