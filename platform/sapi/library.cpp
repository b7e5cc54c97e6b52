// dlopen of an absolute path, the program's folder, the GUID texts and the
// code page of a language. See library.h and sapi.h.
#include "platform/sapi/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace platform::sapi {

// Loads shared objects by folder and plain file name, and finds the folders they may sit in.
// Library owns at most one dlopen handle, which load replaces, a move hands over and unload
// closes, so a pointer got from symbol() must not outlive it. The folder functions return an empty
// path on failure, which load then refuses because it is not absolute. The GUID and code page
// conversions stand alone.
std::string guid_text(const GUID& g) {
    // The text takes 38 characters, braces and dashes included, plus the final zero.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1,
                  g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                  g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

int code_page_for_language(WORD language_id) {
    switch (language_id) {
    case LANG_POLISH:
        return 1250;
    case LANG_RUSSIAN:
        return 1251;
    default:
        return 1252;
    }
}

std::filesystem::path program_folder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute()) return {};
    return exe.parent_path();
}

std::filesystem::path own_folder(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    std::filesystem::path p(info.dli_fname);
    // The loader may report the main program by the relative name it was started with, so its
    // folder is then taken from /proc.
    if (!p.is_absolute()) return program_folder();
    return p.parent_path();
}

Library::~Library() {
    unload();
}

Library::Library(Library&& other) noexcept : handle_(other.handle_), error_(other.error_) {
    // Without this both objects would close the same handle.
    other.handle_ = nullptr;
}

Library& Library::operator=(Library&& other) noexcept {
    // Assigning to itself would otherwise close the very handle it is meant to keep.
    if (this != &other) {
        unload();
        handle_ = other.handle_;
        error_ = other.error_;
        other.handle_ = nullptr;
    }
    return *this;
}

bool Library::load(const std::filesystem::path& folder, std::string_view file_name) {
    // The old library goes first, so after a failed load nothing is loaded.
    unload();
    const std::filesystem::path name(file_name);
    // "sub/x.so" is refused for its parent path, so the name cannot lead out of the folder given.
    if (!folder.is_absolute() || file_name.empty() || name.has_parent_path() || file_name == "." ||
        file_name == "..") {
        error_ = "not a plain file name in an absolute folder";
        return false;
    }
    const std::string path = (folder / name).string();
    // A name with a slash is never looked up on the search path.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes unresolved functions fail here and not at their first call.
    if (handle_ == nullptr) {
        const char* e = ::dlerror();
        error_ = e != nullptr ? e : "dlopen failed";
        return false;
    }
    error_.clear();
    return true;
}

void* Library::symbol(const char* name) const {
    // Null means either that nothing is loaded or that the name was not found; error_ is not
    // touched.
    if (handle_ == nullptr) return nullptr;
    return ::dlsym(handle_, name);
}

void Library::unload() {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = nullptr;
}

} // namespace platform::sapi
