// The thumbnail of a snapshot's screen as a Windows bitmap: the picture
// muralis makes of the snapshot with its defaults, scaled down by the
// thumbnail core (thumbnail/screen_thumbnail.h) exactly as
// muralis-thumbnailer scales it for the same size.
#pragma once

#include <windows.h>

#include <vector>

// Reads the snapshot held in snapshot and draws its screen's thumbnail,
// whose longer edge is at most max_edge pixels (never scaled up), into a
// new top-down 32-bit DIB section: blue, green, red and an alpha of 255 for
// every pixel. Returns S_OK with the bitmap, which the caller owns, or a
// failure code with bitmap null: E_INVALIDARG for a max_edge of 0,
// HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) for bytes that are no readable
// snapshot or a screen without a picture. May throw std::bad_alloc (no
// bitmap is left then). Safe to call from several threads at once: the
// reader and the screen's layout keep program-wide state, so one thumbnail
// is drawn at a time.
HRESULT draw_screen_bitmap(const std::vector<unsigned char>& snapshot, unsigned max_edge,
                           HBITMAP& bitmap);
