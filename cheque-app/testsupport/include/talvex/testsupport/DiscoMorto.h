// A disk that takes no more bytes, for the tests of every save: while a
// DiscoMorto lives, no file of this process can grow (the file-size limit
// is 0 and its signal ignored, so a write that would extend a file fails
// as on a full disk), and the open database's log is emptied first so that
// its next write must grow it. Reading, and overwriting bytes a file
// already has, still work, as they do on a full disk.
#pragma once

#include <sys/resource.h>

namespace talvex::testsupport {

class DiscoMorto {
  public:
    DiscoMorto();
    ~DiscoMorto();
    DiscoMorto(const DiscoMorto&) = delete;
    DiscoMorto& operator=(const DiscoMorto&) = delete;

  private:
    rlimit antes_{};
    void (*sinalAntes_)(int) = nullptr;
};

} // namespace talvex::testsupport
