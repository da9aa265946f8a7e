// The in-process server's count of live objects, by which DllCanUnloadNow
// tells COM whether the DLL may be unloaded.
#pragma once

// Called by each object as it is made and as it goes.
void server_object_made();
void server_object_gone();
