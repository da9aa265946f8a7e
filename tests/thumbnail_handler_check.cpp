// thumbnail_handler_check REFERENCES SNAPSHOT...: muralis_thumbnails.dll as
// Explorer uses it, once regsvr32 has registered it (tools/windows_tests.sh
// runs it under wine). It finds the handler as the shell does, from .sna's
// ShellEx key to the class to the DLL, makes the object through COM, or,
// where COM does not find a class registered for the current user only (as
// wine does not), from the class factory of the DLL that the registration
// names, and says which. Each SNAPSHOT, handed over as a stream, must give
// at 128 and at 256 the pixels of REFERENCES/NAME-128.ppm and NAME-256.ppm
// (the Linux thumbnailer's PNG of NAME.SNA as a PPM); streams that give no
// picture must fail with no bitmap, a 200 MB stream must not be read whole,
// and threads asking at once must get the same pixels. Exit status 0 when
// everything held.
// mingw-w64's libuuid lacks IID_IThumbnailProvider: with initguid.h first,
// the headers below define the interfaces' ids in this file.
#include <initguid.h>
// (blocks of their own, so that sorting the includes keeps this order)
#include <windows.h>
// windows.h before the shell's headers
#include <propsys.h>
#include <shlwapi.h>
#include <thumbcache.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "snapshot_writer.h"

namespace {

constexpr wchar_t HANDLER_KEY[] = L".sna\\ShellEx\\{E357FCCD-A995-4576-B01F-234630154E96}";
// What a snapshot's screen can need: the header and the first 64 KB of RAM.
constexpr uint64_t READ_LIMIT = 256 + 65536;

std::atomic<int> failures{0};

void fail(const std::string& what) {
    std::cout << "FAILED: " << what << std::endl;
    ++failures;
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());  // the keys and paths here are ASCII
}

std::string hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

std::wstring read_string(HKEY root, const std::wstring& path, const wchar_t* name) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::wstring();
    }
    return value;
}

// A value under the classes as the shell sees them: the current user's
// (HKCU\Software\Classes), else HKEY_CLASSES_ROOT, which on Windows merges
// the two and under wine holds the machine's only.
std::wstring class_string(const std::wstring& path, const wchar_t* name) {
    const std::wstring user = read_string(HKEY_CURRENT_USER, L"Software\\Classes\\" + path, name);
    return user.empty() ? read_string(HKEY_CLASSES_ROOT, path, name) : user;
}

// How objects of the handler's class are made: through COM, or from the
// DLL's own class factory.
CLSID handler_class;
IClassFactory* dll_factory = nullptr;

bool find_handler() {
    const std::wstring class_text = class_string(HANDLER_KEY, nullptr);
    if (class_text.empty() || FAILED(CLSIDFromString(class_text.c_str(), &handler_class))) {
        fail("no thumbnail handler for .sna");
        return false;
    }
    const std::wstring server = L"CLSID\\" + class_text + L"\\InprocServer32";
    const std::wstring dll = class_string(server, nullptr);
    const std::wstring threading = class_string(server, L"ThreadingModel");
    std::cout << ".sna's thumbnail handler: " << narrow(class_text) << ", " << narrow(dll)
              << ", ThreadingModel " << narrow(threading) << std::endl;
    if (dll.empty()) {
        fail("the handler's class names no DLL");
        return false;
    }
    if (threading != L"Apartment") fail("the threading model is not Apartment");

    IUnknown* object = nullptr;
    const HRESULT made = CoCreateInstance(handler_class, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IUnknown, reinterpret_cast<void**>(&object));
    if (SUCCEEDED(made)) {
        object->Release();
        std::cout << "objects made by CoCreateInstance" << std::endl;
        return true;
    }
    HMODULE module = LoadLibraryW(dll.c_str());
    auto get_class_object = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    if (get_class_object == nullptr ||
        FAILED(get_class_object(handler_class, IID_IClassFactory,
                                reinterpret_cast<void**>(&dll_factory)))) {
        fail("no class factory in " + narrow(dll));
        return false;
    }
    std::cout << "CoCreateInstance failed with " << hex(made)
              << " (a class registered for the current user only): objects made by the "
                 "DllGetClassObject of "
              << narrow(dll) << std::endl;
    return true;
}

HRESULT make_object(REFIID iid, void** object) {
    if (dll_factory != nullptr) return dll_factory->CreateInstance(nullptr, iid, object);
    return CoCreateInstance(handler_class, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

// A stream of size bytes, the first of which are start and the rest zeros,
// made as they are read: a huge file that is never held. It counts what is
// read of it.
class CountingStream final : public IStream {
  public:
    CountingStream(std::vector<uint8_t> start, uint64_t size)
        : start_(std::move(start)), size_(size) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) ||
            IsEqualIID(iid, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* data, ULONG count, ULONG* got) override {
        const uint64_t left = size_ - position_;
        const ULONG n = static_cast<ULONG>(count < left ? count : left);
        auto* out = static_cast<uint8_t*>(data);
        for (ULONG i = 0; i < n; ++i, ++position_) {
            out[i] = position_ < start_.size() ? start_[position_] : 0;
        }
        bytes_read_ += n;
        if (got != nullptr) *got = n;
        return n < count ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
        return STG_E_ACCESSDENIED;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* position) override {
        const int64_t base = origin == STREAM_SEEK_SET   ? 0
                             : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(position_)
                                                         : static_cast<int64_t>(size_);
        if (base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
        position_ = static_cast<uint64_t>(base + move.QuadPart);
        if (position_ > size_) position_ = size_;
        if (position != nullptr) position->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG();
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = size_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

    uint64_t bytes_read() const { return bytes_read_; }

  private:
    std::atomic<ULONG> references_{1};
    std::vector<uint8_t> start_;
    uint64_t size_, position_ = 0, bytes_read_ = 0;
};

IStream* memory_stream(const std::vector<uint8_t>& bytes) {
    IStream* stream = nullptr;
    if (bytes.empty()) {
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    } else {
        stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    return stream;
}

struct Thumbnail {
    HRESULT result = E_FAIL;
    HBITMAP bitmap = nullptr;
    WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
};

// The thumbnail of the stream at cx, asked of a new object as Explorer
// asks: Initialize, then GetThumbnail.
Thumbnail thumbnail_of(IStream* stream, UINT cx) {
    Thumbnail thumbnail;
    IInitializeWithStream* initialize = nullptr;
    thumbnail.result =
        make_object(IID_IInitializeWithStream, reinterpret_cast<void**>(&initialize));
    if (FAILED(thumbnail.result)) return thumbnail;
    thumbnail.result = initialize->Initialize(stream, STGM_READ);
    IThumbnailProvider* provider = nullptr;
    if (SUCCEEDED(thumbnail.result)) {
        thumbnail.result =
            initialize->QueryInterface(IID_IThumbnailProvider, reinterpret_cast<void**>(&provider));
    }
    if (SUCCEEDED(thumbnail.result)) {
        // Not null before the call, so that a failure that leaves it as it
        // was shows.
        thumbnail.bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(1));
        thumbnail.result = provider->GetThumbnail(cx, &thumbnail.bitmap, &thumbnail.alpha);
        provider->Release();
    }
    initialize->Release();
    return thumbnail;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool read_ppm(const std::string& path, Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    int maximum = 0;
    bool read = std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maximum) == 3 &&
                maximum == 255 && std::fgetc(file) != EOF;
    if (read) {
        picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        read = std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
    }
    std::fclose(file);
    return read;
}

// "" when thumbnail is a top-down 32-bit DIB section of picture's pixels,
// each with an alpha of 255, else what differs. The pixels are read twice:
// as GDI gives them, top row first, and as the handler wrote them into the
// section's memory; both must be the picture's, so a bottom-up bitmap shows.
std::string difference(const Thumbnail& thumbnail, const Picture& picture) {
    if (FAILED(thumbnail.result)) return "failed with " + hex(thumbnail.result);
    if (thumbnail.alpha != WTSAT_RGB) return "alpha type " + std::to_string(thumbnail.alpha);
    DIBSECTION dib;
    if (GetObjectW(thumbnail.bitmap, sizeof dib, &dib) != sizeof dib) return "no DIB section";
    if (dib.dsBm.bmBitsPixel != 32) return std::to_string(dib.dsBm.bmBitsPixel) + " bits a pixel";
    if (dib.dsBm.bmWidth != picture.width || dib.dsBm.bmHeight != picture.height) {
        return std::to_string(dib.dsBm.bmWidth) + " x " + std::to_string(dib.dsBm.bmHeight) +
               " where the Linux thumbnail is " + std::to_string(picture.width) + " x " +
               std::to_string(picture.height);
    }
    BITMAPINFO top_down = {};
    top_down.bmiHeader.biSize = sizeof top_down.bmiHeader;
    top_down.bmiHeader.biWidth = picture.width;
    top_down.bmiHeader.biHeight = -picture.height;
    top_down.bmiHeader.biPlanes = 1;
    top_down.bmiHeader.biBitCount = 32;
    top_down.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> seen(static_cast<size_t>(picture.width) * picture.height * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows =
        GetDIBits(dc, thumbnail.bitmap, 0, picture.height, seen.data(), &top_down, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (rows != picture.height) return "GDI gives " + std::to_string(rows) + " rows";
    for (const bool written : {false, true}) {
        for (int y = 0; y < picture.height; ++y) {
            const uint8_t* row =
                written ? static_cast<const uint8_t*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes
                        : &seen[static_cast<size_t>(y) * picture.width * 4];
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* bgra = row + 4 * x;
                const uint8_t* rgb = &picture.rgb[3 * (static_cast<size_t>(y) * picture.width + x)];
                if (bgra[0] != rgb[2] || bgra[1] != rgb[1] || bgra[2] != rgb[0] ||
                    (written && bgra[3] != 255)) {
                    return std::string(written ? "in memory" : "as GDI gives it") + ", pixel (" +
                           std::to_string(x) + ", " + std::to_string(y) + ") differs";
                }
            }
        }
    }
    return std::string();
}

struct Sample {
    std::string name;  // NAME of NAME.SNA
    std::vector<uint8_t> bytes;
    Picture thumbnails[2];  // at 128 and 256
};
constexpr UINT SIZES[] = {128, 256};

// Every sample at both sizes, compared with the Linux thumbnails; says
// each result when tell.
void check_samples(const std::vector<Sample>& samples, bool tell) {
    for (const Sample& sample : samples) {
        for (int i = 0; i < 2; ++i) {
            IStream* stream = memory_stream(sample.bytes);
            const Thumbnail thumbnail = thumbnail_of(stream, SIZES[i]);
            stream->Release();
            const std::string what = sample.name + ".SNA at " + std::to_string(SIZES[i]);
            const std::string differs = difference(thumbnail, sample.thumbnails[i]);
            if (!differs.empty()) fail(what + ": " + differs);
            if (tell && differs.empty()) {
                std::cout << what << ": " << sample.thumbnails[i].width << " x "
                          << sample.thumbnails[i].height << ", the Linux thumbnail's pixels"
                          << std::endl;
            }
            if (thumbnail.bitmap != nullptr && SUCCEEDED(thumbnail.result)) {
                DeleteObject(thumbnail.bitmap);
            }
        }
    }
}

std::vector<uint8_t> made_snapshot(void (*change)(SnapshotFields&)) {
    SnapshotFields fields;
    for (size_t i = 0; i < fields.ram.size(); ++i) fields.ram[i] = static_cast<uint8_t>(i * 7);
    if (change != nullptr) change(fields);
    return make_snapshot(fields);
}

// Streams that give no picture: each must fail, with the bitmap null. The
// whole snapshot they are made from must give one.
void check_bad_streams(const Sample& sample) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool gives_picture;
    };
    std::vector<uint8_t> no_signature = sample.bytes;
    no_signature[0] = 'X';
    std::vector<uint8_t> whole = made_snapshot(nullptr);
    // The screen at 0xC000 ends with the last byte of the file.
    std::vector<uint8_t> truncated(whole.begin(), whole.end() - 1);
    const Case cases[] = {
        {"a whole made snapshot", whole, true},
        {"an empty stream", {}, false},
        {"no signature", no_signature, false},
        {"the header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 256), false},
        {"one byte short of the screen's end", truncated, false},
        {"compressed: memory size 0", made_snapshot([](SnapshotFields& f) {
             f.version = 3;
             f.memory_kb = 0;
         }),
         false},
        {"no picture: 0 characters across", made_snapshot([](SnapshotFields& f) { f.crtc[1] = 0; }),
         false},
        {"no picture: 0 character rows", made_snapshot([](SnapshotFields& f) { f.crtc[6] = 0; }),
         false},
    };
    for (const Case& c : cases) {
        IStream* stream = memory_stream(c.bytes);
        const Thumbnail thumbnail = thumbnail_of(stream, 256);
        stream->Release();
        if (c.gives_picture) {
            if (FAILED(thumbnail.result) || thumbnail.bitmap == nullptr) {
                fail(std::string(c.what) + ": no picture");
            } else {
                DeleteObject(thumbnail.bitmap);
            }
        } else if (SUCCEEDED(thumbnail.result) || thumbnail.bitmap != nullptr) {
            fail(std::string(c.what) + ": " + hex(thumbnail.result) + " and a bitmap");
        } else {
            std::cout << c.what << ": fails with " << hex(thumbnail.result) << ", no bitmap"
                      << std::endl;
        }
    }
}

// 200 MB streams, one of a snapshot and one of zeros: the first gives the
// snapshot's thumbnail and the second none, and neither is read further
// than a screen can need.
void check_huge_streams(const Sample& sample) {
    constexpr uint64_t HUGE_SIZE = 200ull << 20;
    for (const bool snapshot : {true, false}) {
        auto* stream =
            new CountingStream(snapshot ? sample.bytes : std::vector<uint8_t>(), HUGE_SIZE);
        const Thumbnail thumbnail = thumbnail_of(stream, 256);
        const std::string what = snapshot
                                     ? "a 200 MB stream that starts with " + sample.name + ".SNA"
                                     : "a 200 MB stream of zeros";
        if (stream->bytes_read() > READ_LIMIT) {
            fail(what + ": " + std::to_string(stream->bytes_read()) + " bytes read");
        }
        if (snapshot) {
            const std::string differs = difference(thumbnail, sample.thumbnails[1]);
            if (!differs.empty()) fail(what + ": " + differs);
        } else if (SUCCEEDED(thumbnail.result) || thumbnail.bitmap != nullptr) {
            fail(what + ": a bitmap");
        }
        std::cout << what << ": " << stream->bytes_read() << " bytes read, "
                  << (SUCCEEDED(thumbnail.result) ? "a thumbnail" : "no thumbnail") << std::endl;
        if (SUCCEEDED(thumbnail.result)) DeleteObject(thumbnail.bitmap);
        stream->Release();
    }
}

// Explorer may ask on several threads at once: each thread its own
// apartment and objects, all on the one program-wide screen of the DLL.
void check_threads(const std::vector<Sample>& samples) {
    const int before = failures;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&samples] {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            for (int round = 0; round < 5; ++round) check_samples(samples, false);
            CoUninitialize();
        });
    }
    for (std::thread& thread : threads) thread.join();
    if (failures == before) std::cout << "4 threads at once: the same pixels" << std::endl;
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return file.good() || file.eof();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "Usage: thumbnail_handler_check REFERENCES SNAPSHOT...\n";
        return 2;
    }
    std::vector<Sample> samples;
    for (int i = 2; i < argc; ++i) {
        Sample sample;
        std::string path = argv[i];
        sample.name = path.substr(path.find_last_of("/\\") + 1);
        sample.name = sample.name.substr(0, sample.name.rfind('.'));
        bool read = read_file(path, sample.bytes) && !sample.bytes.empty();
        for (int s = 0; s < 2; ++s) {
            const std::string reference =
                std::string(argv[1]) + "/" + sample.name + "-" + std::to_string(SIZES[s]) + ".ppm";
            read = read && read_ppm(reference, sample.thumbnails[s]);
        }
        if (!read) {
            std::cerr << "Cannot read " << path << " or its Linux thumbnails\n";
            return 2;
        }
        samples.push_back(std::move(sample));
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (find_handler()) {
        check_samples(samples, true);
        check_bad_streams(samples[0]);
        check_huge_streams(samples[0]);
        check_threads(samples);
    }
    CoUninitialize();
    if (failures != 0) {
        std::cout << "thumbnail handler: " << failures << " checks FAILED" << std::endl;
        return 1;
    }
    std::cout << "thumbnail handler: every check held" << std::endl;
    return 0;
}
