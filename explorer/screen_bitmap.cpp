#include "explorer/screen_bitmap.h"

#include <cstdint>
#include <mutex>

#include "thumbnail/screen_thumbnail.h"
#include "thumbnail/thumbnail_screen.h"

namespace {

// Explorer may ask for thumbnails on several threads; the snapshot reader,
// the geometry and the pixel fetch work on one program-wide screen.
std::mutex screen_mutex;

struct Canvas {
    uint8_t* bits;
    uint16_t width;
};

void put_row(void* context, uint16_t y, const uint8_t* rgb) {
    const Canvas& canvas = *static_cast<const Canvas*>(context);
    uint8_t* out = canvas.bits + static_cast<std::size_t>(y) * canvas.width * 4;
    for (uint16_t x = 0; x < canvas.width; ++x, rgb += 3, out += 4) {
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
        out[3] = 255;
    }
}

}  // namespace

HRESULT draw_screen_bitmap(const std::vector<unsigned char>& snapshot, unsigned max_edge,
                           HBITMAP& bitmap) {
    bitmap = nullptr;
    if (max_edge == 0) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(screen_mutex);
    // A failure is told by its code: the reason is no concern of Explorer's.
    ThumbnailScreen screen;
    if (!screen.read(snapshot.data(), snapshot.size()).empty()) {
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    }
    const ScreenImage& image = screen.image();

    const ThumbnailSize size = thumbnail_size(image.width, image.height, max_edge);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -static_cast<LONG>(size.height);  // negative: top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made == nullptr) return E_OUTOFMEMORY;
    Canvas canvas{static_cast<uint8_t*>(bits), size.width};
    try {
        draw_thumbnail(image, max_edge, put_row, &canvas);
    } catch (...) {
        DeleteObject(made);
        throw;
    }
    bitmap = made;
    return S_OK;
}
