// The COM object that draws a snapshot's thumbnail for Explorer: it
// implements IInitializeWithStream (Explorer hands it the file as a
// stream, which it reads up to what a snapshot's screen can need) and
// IThumbnailProvider (GetThumbnail gives the bitmap of screen_bitmap.h,
// whose pixels are opaque: WTSAT_RGB). A stream that gives no picture makes
// GetThumbnail fail, with no bitmap.
#pragma once

#include <windows.h>

// Makes a new object and asks it for the interface iid into object.
// Returns S_OK, E_NOINTERFACE or E_OUTOFMEMORY (object null then).
HRESULT create_thumbnail_provider(REFIID iid, void** object);
