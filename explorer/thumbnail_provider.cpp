/*
 * Makes the COM object that Explorer asks for a snapshot's thumbnail. create_thumbnail_provider
 * makes each object with one reference of its own, hands out the asked interface and then drops
 * that reference, so the caller ends up holding the only one. Initialize must come first: it
 * copies at most SNAPSHOT_READ_LIMIT bytes of the stream into snapshot_, and only once.
 * GetThumbnail then draws from that copy through draw_screen_bitmap. Each object counts itself in
 * server.h's live objects from construction to destruction, so the DLL stays loaded while any
 * object lives.
 */
#include "explorer/thumbnail_provider.h"

// mingw-w64's libuuid lacks IID_IThumbnailProvider: with initguid.h first,
// the headers below define the interfaces' ids in this file.
#include <initguid.h>
// (a block of its own, so that sorting the includes keeps initguid.h first)
#include <propsys.h>
#include <thumbcache.h>

#include <atomic>
#include <new>
#include <vector>

#include "explorer/screen_bitmap.h"
#include "explorer/server.h"
#include "explorer/stream_start.h"

namespace {

class ThumbnailProvider final : public IInitializeWithStream, public IThumbnailProvider {
  public:
    ThumbnailProvider() { server_object_made(); }
    ~ThumbnailProvider() { server_object_gone(); }
    ThumbnailProvider(const ThumbnailProvider&) = delete;
    ThumbnailProvider& operator=(const ThumbnailProvider&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // IUnknown answers with the IInitializeWithStream base, so every query for IUnknown gives
        // the same pointer.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IInitializeWithStream)) {
            *object = static_cast<IInitializeWithStream*>(this);
        } else if (IsEqualIID(iid, IID_IThumbnailProvider)) {
            *object = static_cast<IThumbnailProvider*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        // The last Release frees the object, and its destructor lowers the live count.
        if (left == 0) delete this;
        return left;
    }

    // Reads the snapshot's bytes now: the stream need not outlive the call.
    HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, DWORD) override {
        if (stream == nullptr) return E_INVALIDARG;
        // A second Initialize is refused, which keeps the first stream's bytes.
        if (initialised_) return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
        try {
            const HRESULT result = read_stream_start(stream, SNAPSHOT_READ_LIMIT, snapshot_);
            // A failed read leaves initialised_ false, so GetThumbnail keeps returning
            // E_UNEXPECTED.
            if (FAILED(result)) return result;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        initialised_ = true;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetThumbnail(UINT cx, HBITMAP* bitmap,
                                           WTS_ALPHATYPE* alpha) override {
        if (bitmap == nullptr || alpha == nullptr) return E_POINTER;
        *bitmap = nullptr;
        if (!initialised_) return E_UNEXPECTED;
        HRESULT result;
        try {
            // draw_screen_bitmap turns a max_edge of 0 into E_INVALIDARG and bytes without a
            // picture into ERROR_BAD_FORMAT, with the bitmap left null either way.
            result = draw_screen_bitmap(snapshot_, cx, *bitmap);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // alpha is written only on success. The pixels carry an alpha of 255, yet WTSAT_RGB marks
        // them as opaque.
        if (SUCCEEDED(result)) *alpha = WTSAT_RGB;
        return result;
    }

  private:
    // Starts at 1 for the reference that create_thumbnail_provider holds while it queries.
    std::atomic<ULONG> references_{1};
    bool initialised_ = false;
    std::vector<unsigned char> snapshot_;
};

}  // namespace

HRESULT create_thumbnail_provider(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    auto* provider = new (std::nothrow) ThumbnailProvider;
    if (provider == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = provider->QueryInterface(iid, object);
    // For a known iid the count goes 1 to 2 and back to 1, leaving it with the caller. For an
    // unknown one it goes 1 to 0, so the object is deleted and object stays null.
    provider->Release();
    return result;
}
