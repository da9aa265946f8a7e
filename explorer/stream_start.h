// The first bytes of a stream that Explorer hands over, read into memory.
#pragma once

#include <objidl.h>

#include <cstddef>
#include <vector>

// The snapshot reader looks at no byte past the 256-byte header and the
// first 64 KB of RAM: the screen's two 16 KB blocks both lie there.
constexpr std::size_t SNAPSHOT_READ_LIMIT = 256 + 65536;

// Reads stream from its current position into bytes until its end or until
// limit bytes have come, whichever is first; never more than limit bytes
// are asked of it. Returns S_OK, or the stream's failure code (bytes then
// undefined).
HRESULT read_stream_start(IStream* stream, std::size_t limit, std::vector<unsigned char>& bytes);
