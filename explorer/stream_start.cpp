#include "explorer/stream_start.h"

#include <algorithm>

HRESULT read_stream_start(IStream* stream, std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.resize(limit);
    std::size_t filled = 0;
    while (filled < limit) {
        const ULONG asked = static_cast<ULONG>(limit - filled);
        ULONG got = 0;
        const HRESULT result = stream->Read(bytes.data() + filled, asked, &got);
        if (FAILED(result)) return result;
        filled += std::min(got, asked);
        // S_FALSE or nothing: the end of the stream. A stream may also give
        // fewer bytes than asked before its end, so read on.
        if (result == S_FALSE || got == 0) break;
    }
    bytes.resize(filled);
    return S_OK;
}
