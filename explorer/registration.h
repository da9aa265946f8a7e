// The snapshot thumbnail handler's registration for the current user, which
// needs no administrator rights: everything it writes lies under
// HKEY_CURRENT_USER\Software\Classes.
//
//   CLSID\{class id}                 (default) = "MURALIS snapshot thumbnail",
//                                    CreatedKeys = the keys above that it
//                                    made (CLSID, .sna, .sna\ShellEx, ...)
//   CLSID\{class id}\InprocServer32  (default) = the DLL's path,
//                                    ThreadingModel = "Apartment"
//   .sna\ShellEx\{thumbnail key}     (default) = "{class id}"
//
// Explorer keeps one thumbnail handler per extension. When the shell would
// already find another one for .sna (under the current user's or the
// machine's classes, for the extension or for the file type that .sna
// names), registering refuses with HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)
// and writes nothing: the other program's handler stays in charge until
// its owner removes it.
#pragma once

#include <windows.h>

// Writes the keys above for the DLL module and tells the shell that
// associations changed. Returns S_OK (also when they were there already),
// HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) as above, or SELFREG_E_CLASS
// when the registry refused a write (what had been written is removed).
HRESULT register_thumbnail_handler(HMODULE module);

// Removes what register_thumbnail_handler wrote, as long as it is still
// ours: the .sna handler value only while it names this class, the class
// only while it names no other DLL than module; then each key that the
// registration made, once it is empty. Keys that were there before and
// values of other programs (.sna's own default value, say) stay. Tells the
// shell that associations changed. Returns S_OK, or SELFREG_E_CLASS when a
// removal failed.
HRESULT unregister_thumbnail_handler(HMODULE module);
