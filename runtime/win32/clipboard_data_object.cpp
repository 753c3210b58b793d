/*
 * Implements the two COM objects behind a text offer: a data object that owns the block, and an
 * enumerator that lists its single format. Both take their reference counting and QueryInterface
 * from ComObject and delete themselves when the last reference goes. QueryGetData decides which
 * requests can be met; GetData and GetDataHere ask it first and then copy, so the object's own
 * block never leaves it.
 */
#include "runtime/win32/clipboard_data_object.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// QueryGetData tests the same values field by field, so a change here needs one there.
constexpr FORMATETC kTextFormat = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// A reference count and the IUnknown of an object that answers to IUnknown and Interface.
template <class Interface>
class ComObject : public Interface {
  public:
    virtual ~ComObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

  private:
    // Starts at 1 for the creator, whose ComRef takes that reference over without an AddRef.
    std::atomic<ULONG> references_{1};
};

// Lists the one format, CF_TEXT.
class TextFormatList final : public ComObject<IEnumFORMATETC> {
  public:
    explicit TextFormatList(ULONG position = 0) : position_(position) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
        // A caller may leave out fetched only when it asks for exactly one format, as the result
        // then tells it enough.
        if (!formats || (count != 1 && !fetched))
            return E_INVALIDARG;
        ULONG given = 0;
        if (count > 0 && position_ == 0) {
            formats[0] = kTextFormat;
            position_ = 1;
            given = 1;
        }
        if (fetched)
            *fetched = given;
        // S_OK means the full count was given. Next(2) on a new list gives one format, sets
        // fetched to 1 and returns S_FALSE.
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        if (count == 0)
            return S_OK;
        // Skip(1) from the start succeeds; Skip(2) returns S_FALSE, and both leave the list at its
        // end.
        bool skipped = position_ == 0 && count == 1;
        position_ = 1;
        return skipped ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) override {
        // The copy goes on from the same position. nothrow turns a failed allocation into a result
        // code, as no exception may cross a COM call.
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) TextFormatList(position_);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

  private:
    // 0 before the one format, 1 after it.
    ULONG position_;
};

class TextDataObject final : public ComObject<IDataObject> {
  public:
    // text holds the bytes with their NUL.
    explicit TextDataObject(GlobalMemory text, SIZE_T size) : text_(std::move(text)), size_(size) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        if (HRESULT accepted = QueryGetData(format); accepted != S_OK)
            return accepted;
        // Each request gets a new block, since the receiver will free it. On failure the owner
        // frees it instead.
        GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, size_));
        if (!copy || !CopyInto(copy.Get()))
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        // From here the block is the receiver's; with pUnkForRelease null, ReleaseStgMedium frees
        // it with GlobalFree.
        medium->hGlobal = copy.Release();
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        if (HRESULT accepted = QueryGetData(format); accepted != S_OK)
            return accepted;
        if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
            return DV_E_TYMED;
        // The caller's block is not resized: it must already hold the text and its NUL.
        if (GlobalSize(medium->hGlobal) < size_)
            return STG_E_MEDIUMFULL;
        return CopyInto(medium->hGlobal) ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format)
            return E_INVALIDARG;
        if (format->cfFormat != CF_TEXT)
            return DV_E_FORMATETC;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        if (format->lindex != -1)
            return DV_E_LINDEX;
        // tymed is a set of flags, so a request for TYMED_HGLOBAL | TYMED_ISTREAM is accepted too.
        if (!(format->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (!out)
            return E_INVALIDARG;
        // Callers may look at ptd even after a failure, so it is cleared.
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** list) override {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        // Formats are listed for reading only, in line with SetData, which takes nothing.
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        *list = new (std::nothrow) TextFormatList();
        return *list ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    // target must have room for size_ bytes, which the callers see to by allocating or checking
    // it. Both locks end on return, before a block is handed on.
    bool CopyInto(HGLOBAL target) const {
        GlobalLockView from(text_.Get());
        GlobalLockView to(target);
        if (!from.Bytes() || !to.Bytes())
            return false;
        std::memcpy(to.Bytes(), from.Bytes(), size_);
        return true;
    }

    GlobalMemory text_;
    SIZE_T size_;
};

}  // namespace

ComRef<IDataObject> MakeTextDataObject(GlobalMemory text, SIZE_T size) {
    // ComRef takes over the reference the new object starts with. If new throws, the block is
    // still freed by its owner.
    return ComRef<IDataObject>(new TextDataObject(std::move(text), size));
}
