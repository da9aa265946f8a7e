// muralis_thumbnails.dll's entry points: the class factory of the snapshot
// thumbnail handler, the count of live objects, and the registration that
// regsvr32 calls (registration.h).
#include "explorer/server.h"

#include <windows.h>

#include <atomic>

#include "explorer/class_id.h"
#include "explorer/registration.h"
#include "explorer/thumbnail_provider.h"

namespace {

// Set by DllMain when the process attaches; registration writes this module's path.
HMODULE this_module = nullptr;
// The providers' count, kept by server_object_made and server_object_gone.
std::atomic<long> live_objects{0};
std::atomic<long> server_locks{0};

// One factory for the life of the DLL: its references are not counted, its
// locks are.
class ClassFactory final : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object that is never deleted, so its counts are fixed values.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Providers cannot be aggregated, so an outer object is refused.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return create_thumbnail_provider(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            // Each lock needs a matching unlock, or DllCanUnloadNow keeps answering S_FALSE.
            ++server_locks;
        } else {
            --server_locks;
        }
        return S_OK;
    }
};

ClassFactory class_factory;

}  // namespace

void server_object_made() {
    ++live_objects;
}
void server_object_gone() {
    --live_objects;
}

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) this_module = instance;
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_SNAPSHOT_THUMBNAIL)) return CLASS_E_CLASSNOTAVAILABLE;
    // The single factory is handed out through QueryInterface, which takes no reference because
    // the factory's references are not counted.
    return class_factory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() {
    // The DLL may unload only when no provider is alive and no lock is held.
    return live_objects == 0 && server_locks == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    return register_thumbnail_handler(this_module);
}

STDAPI DllUnregisterServer() {
    return unregister_thumbnail_handler(this_module);
}

}  // extern "C"
