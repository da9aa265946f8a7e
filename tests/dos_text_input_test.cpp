// The DOS text-mode filter over a source that can grow or fail between reads.
#include "platform/dos_text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <stdexcept>
#include <string>

namespace {

// Hands out the chunks one per read, then the end; with fail set, every read
// throws as a file buffer does on a read error.
class ChunkSource : public std::streambuf {
  public:
    std::string chunks[3];
    // Index of the chunk the next read hands out; from 3 on, every read returns 0.
    int next = 0;
    bool fail = false;

  protected:
    // Each call hands out one whole chunk, whatever count is. A chunk of "" gives a 0-byte read,
    // which the filter must take as the end even when later chunks hold data.
    std::streamsize xsgetn(char* dest, std::streamsize count) override {
        if (fail) throw std::runtime_error("read error");
        if (next >= 3) return 0;
        const std::string& chunk = chunks[next++];
        const std::streamsize n = std::min<std::streamsize>(count, chunk.size());
        chunk.copy(dest, static_cast<size_t>(n));
        return n;
    }
};

// A fresh istream each call, so a second call shows what the filter gives after it has already
// reported the end.
std::string read_all(std::streambuf& buffer) {
    std::istream in(&buffer);
    std::string text;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        text += static_cast<char>(c);
    }
    return text;
}

TEST(DosTextInputTest, FiltersAndEndsForGood) {
    struct Case {
        const char* what;
        std::string chunks[3];
        std::string text;
    };
    // In the first case the chunk "\r\r" filters to nothing, yet reading goes on to "\nc". Only a
    // 0-byte read ends the input.
    const Case cases[] = {
        {"carriage returns dropped, also a chunk of nothing else",
         {"a\r\nb\r", "\r\r", "\nc"},
         "a\nb\nc"},
        {"Ctrl-Z ends the input",
         {"ab\x1a"
          "cd",
          "ef", ""},
         "ab"},
        {"Ctrl-Z at the start of a chunk",
         {"ab",
          "\x1a"
          "cd",
          "ef"},
         "ab"},
        {"an empty read is the end, even when the source grows", {"ab", "", "cd"}, "ab"},
    };
    for (const Case& c : cases) {
        ChunkSource source;
        for (int i = 0; i < 3; ++i) source.chunks[i] = c.chunks[i];
        DosTextInput input(&source);
        EXPECT_EQ(read_all(input), c.text) << c.what;
        // Once ended, the filter must stay ended even with source chunks left, such as "cd" in the
        // last case.
        EXPECT_EQ(read_all(input), "") << c.what;
    }
}

TEST(DosTextInputTest, AReadErrorIsTheEnd) {
    ChunkSource source;
    // The throw must read as the end, and the end must hold after the source recovers below.
    source.fail = true;
    DosTextInput input(&source);
    EXPECT_EQ(read_all(input), "");
    source.fail = false;
    source.chunks[0] = "ab";
    EXPECT_EQ(read_all(input), "");
}

TEST(DosTextInputTest, TheCharacterJustReadGoesBack) {
    ChunkSource source;
    source.chunks[0] = "a";
    source.chunks[1] = "\rb";
    DosTextInput input(&source);
    std::istream in(&input);
    EXPECT_EQ(in.get(), 'a');
    EXPECT_TRUE(in.unget());
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), 'b');
    // 'b' came from the second chunk after its '\r' was dropped, and it must still go back.
    EXPECT_TRUE(in.unget());
    EXPECT_EQ(in.get(), 'b');
    // chunks[2] is empty, so the read after 'b' is the end.
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

}  // namespace
