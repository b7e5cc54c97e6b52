// See MappedFile.h.
#include "stad/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stad {

// Maps a whole regular file read-only and unmaps it in the destructor. The descriptor is closed
// before open returns, because a mapping outlives it. An empty file also succeeds, but nothing is
// mapped and the members stay unchanged.
MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(data_, size_);
}

bool MappedFile::open(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = p != MAP_FAILED;
        if (ok) {
            data_ = p;
            size_ = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
    return ok;
}

} // namespace stad
