// Small owners of the Windows resources the clipboard code holds (the open clipboard, a
// global memory block and its lock, a COM reference), so that no error path leaks one or
// leaves the clipboard open.
#pragma once

#include <windows.h>

#include <utility>

// The clipboard, opened for the owner's lifetime; with no owner window unless one is given.
class ClipboardSession {
  public:
    explicit ClipboardSession(HWND owner = nullptr) : opened_(OpenClipboard(owner) != FALSE) {}
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() {
        if (opened_)
            CloseClipboard();
    }
    bool Opened() const { return opened_; }

  private:
    bool opened_;
};

// A global memory block, freed unless Release hands it on (to the clipboard or a caller).
class GlobalMemory {
  public:
    explicit GlobalMemory(HGLOBAL memory = nullptr) : memory_(memory) {}
    GlobalMemory(GlobalMemory&& other) noexcept : memory_(other.Release()) {}
    GlobalMemory& operator=(GlobalMemory&& other) noexcept {
        std::swap(memory_, other.memory_);
        return *this;
    }
    ~GlobalMemory() {
        if (memory_)
            GlobalFree(memory_);
    }
    HGLOBAL Get() const { return memory_; }
    HGLOBAL Release() { return std::exchange(memory_, nullptr); }
    explicit operator bool() const { return memory_ != nullptr; }

  private:
    HGLOBAL memory_;
};

// The bytes of a global memory block, locked for the owner's lifetime.
class GlobalLockView {
  public:
    explicit GlobalLockView(HGLOBAL memory)
        : memory_(memory), bytes_(static_cast<char*>(GlobalLock(memory))) {}
    GlobalLockView(const GlobalLockView&) = delete;
    GlobalLockView& operator=(const GlobalLockView&) = delete;
    ~GlobalLockView() {
        if (bytes_)
            GlobalUnlock(memory_);
    }
    char* Bytes() const { return bytes_; }
    SIZE_T Size() const { return bytes_ ? GlobalSize(memory_) : 0; }

  private:
    HGLOBAL memory_;
    char* bytes_;
};

// One reference to a COM object, released with the owner.
template <class Interface>
class ComRef {
  public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    explicit ComRef(Interface* object) : object_(object) {}
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (object_)
            object_->Release();
    }
    Interface* Get() const { return object_; }
    Interface* operator->() const { return object_; }
    // For functions that hand out a new reference through an out-parameter.
    Interface** Put() {
        if (object_)
            std::exchange(object_, nullptr)->Release();
        return &object_;
    }

  private:
    Interface* object_ = nullptr;
};
