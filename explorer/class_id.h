// The class id of the snapshot thumbnail handler, which Explorer finds
// through .sna\ShellEx\{e357fccd-a995-4576-b01f-234630154e96}, and the key of
// that shell extension point. Both as the registry writes them.
#pragma once

#include <windows.h>

constexpr CLSID CLSID_SNAPSHOT_THUMBNAIL = {
    0x7d2f015c, 0x6810, 0x4f36, {0xa7, 0xe9, 0xea, 0xef, 0x50, 0x6b, 0x43, 0x86}};
constexpr wchar_t SNAPSHOT_THUMBNAIL_CLSID_TEXT[] = L"{7D2F015C-6810-4F36-A7E9-EAEF506B4386}";

// The shell's key for thumbnail handlers (IThumbnailProvider), under an
// extension's or a file type's ShellEx key.
constexpr wchar_t THUMBNAIL_HANDLER_KEY[] = L"{E357FCCD-A995-4576-B01F-234630154E96}";
