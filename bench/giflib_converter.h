// The converter the benchmark measures MURALIS against: the same job done
// the way a careful C programmer would with giflib. It reads the snapshot
// with two block reads, decodes each screen row once into a line buffer
// through a pen table, and hands every output row to EGifPutLine.
#pragma once

// Converts the snapshot at sna_path into gif_path with the built-in colour
// palette and the given factors (0: the mode's default). Returns 0, or 1
// when the snapshot cannot be read or the GIF cannot be written.
int giflib_convert(const char* sna_path, const char* gif_path, int hfactor, int vfactor);
