// Processes standing in for OpenProcess, exit codes and the engine's start
// by its client.
//
// The client starts the engine with spawn_with_channel(): a SOCK_SEQPACKET
// pair is made, one end becomes descriptor 3 of the child and its number is
// given in SONARO_IPC_FD; the child takes it with adopt_inherited_channel().
// The child checks with verify_starter() that the peer of that socket is its
// parent, running as the same user, so that only the process that started
// the engine can drive it. Liveness of any process is watched through a
// pidfd; exit codes can be collected for children only.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ipc/channel.h"
#include "platform/ipc/status.h"
#include "platform/ipc/unique_fd.h"

namespace platform::ipc {

inline constexpr const char* kChannelFdEnv = "SONARO_IPC_FD";
inline constexpr int kChannelChildFd = 3;
// GetExitCodeProcess's answer for a process that still runs.
inline constexpr int kStillActive = 259;

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// SO_PEERCRED of a connected Unix socket: the process that made the pair.
Result<PeerCredentials> peer_credentials(int socket_fd);
// Ok when the socket's peer is this process's parent with our user id.
Status verify_starter(int socket_fd);
// Ok when `claimed` (a MSG_ATTACH process id) is the socket's peer.
Status verify_attach(int socket_fd, pid_t claimed);

class Process {
  public:
    Process() = default;
    // OpenProcess with query rights: NotFound when no such process runs.
    static Result<Process> open(pid_t pid);

    pid_t pid() const { return pid_; }
    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }
    // True until the process has ended.
    bool still_active() const;
    // Children only: waits at most `timeout_ms` (-1: no limit) for the end and
    // collects it. The exit code, or 128 + the signal that killed it.
    Result<int> wait_exit(int timeout_ms);
    Status kill(int sig);

  private:
    pid_t pid_ = 0;
    UniqueFd fd_;
};

struct Spawned {
    Process process;
    std::unique_ptr<Channel> channel;
};

// Starts `path` with `args` (argv[1]...), never through a shell, with the
// environment of this process plus `extra_env` ("NAME=value" entries, which
// override) and the child's end of a new channel.
Result<Spawned> spawn_with_channel(const std::string& path, const std::vector<std::string>& args,
                                   const std::vector<std::string>& extra_env = {});

// Child side: the channel named by SONARO_IPC_FD; the variable is removed so
// that the engine's own children do not inherit the number.
Result<std::unique_ptr<Channel>> adopt_inherited_channel();

} // namespace platform::ipc
