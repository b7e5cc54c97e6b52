// Loading an outside library by file name from the program's own folder
// (the folder of /proc/self/exe), never through the loader's search path,
// and reaching its two exports. Used by the reader's engine wrapper; the
// engine library uses own_folder() to find the engine program beside it.
//
// Invariant: a Library holds a dlopen handle of an absolute path or none;
// the handle is closed when the Library goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sapi/sapi.h"

namespace platform::sapi {

// The folder of the running program; empty when it cannot be read.
std::filesystem::path program_folder();
// The folder of the shared object (or program) that holds `address`.
std::filesystem::path own_folder(const void* address);

class Library {
  public:
    Library() = default;
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads `folder`/`file_name`. Refuses a relative folder and a file name
    // that is not a plain name, so the search path is never consulted.
    bool load(const std::filesystem::path& folder, std::string_view file_name);
    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    void unload();
    // Why the last load failed.
    const std::string& error() const { return error_; }

  private:
    void* handle_ = nullptr;
    std::string error_;
};

// Counted reference for the interfaces above: releases what it holds.
template <class T> class Ref {
  public:
    Ref() = default;
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases the old one first.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_ != nullptr) p_->Release();
        p_ = nullptr;
    }

  private:
    T* p_ = nullptr;
};

} // namespace platform::sapi
