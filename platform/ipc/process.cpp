// pidfd-based process handles, peer credentials and the start of a child
// with its channel; see process.h.
#include "platform/ipc/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// This C library's pidfd header lacks C++ linkage guards.
extern "C" {
#include <sys/pidfd.h>
}

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform::ipc {

Result<PeerCredentials> peer_credentials(int socket_fd) {
    using R = Result<PeerCredentials>;
    ucred c{};
    socklen_t len = sizeof c;
    // The kernel records these credentials when the pair is made, so they do not follow a
    // descriptor handed on to another process.
    if (::getsockopt(socket_fd, SOL_SOCKET, SO_PEERCRED, &c, &len) != 0 || len != sizeof c)
        return R::bad(Status::Io);
    return R::good(PeerCredentials{c.pid, c.uid, c.gid});
}

Status verify_starter(int socket_fd) {
    auto c = peer_credentials(socket_fd);
    if (!c.ok()) return c.status;
    // If the parent has died and init adopted this process, getppid() no longer matches the
    // recorded pid. A pid of 1 or below is refused even when it matches.
    if (c.value.uid != ::geteuid() || c.value.pid != ::getppid() || c.value.pid <= 1)
        return Status::Refused;
    return Status::Ok;
}

Status verify_attach(int socket_fd, pid_t claimed) {
    auto c = peer_credentials(socket_fd);
    if (!c.ok()) return c.status;
    // Requiring a positive claim keeps a zero from matching a peer whose pid the kernel reports as
    // 0. The user id is not compared here.
    return claimed > 0 && claimed == c.value.pid ? Status::Ok : Status::Refused;
}

// The pidfd stays bound to this one process, even if its number is later given to another.
Result<Process> Process::open(pid_t pid) {
    using R = Result<Process>;
    if (pid <= 0) return R::bad(Status::NotFound);
    int fd = ::pidfd_open(pid, 0);
    if (fd < 0) return R::bad(errno == ESRCH ? Status::NotFound : Status::Io);
    Process p;
    p.pid_ = pid;
    p.fd_.reset(fd);
    return R::good(std::move(p));
}

bool Process::still_active() const {
    if (!fd_) return false;
    // A pidfd turns readable when its process ends, even before the exit status is collected, so
    // nothing ready at a zero timeout means it still runs.
    pollfd p{fd_.get(), POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    return r == 0;
}

Result<int> Process::wait_exit(int timeout_ms) {
    using R = Result<int>;
    if (!fd_) return R::bad(Status::NotFound);
    pollfd p{fd_.get(), POLLIN, 0};
    int r;
    do
        r = ::poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR);
    if (r == 0) return R::bad(Status::TimedOut);
    if (r < 0) return R::bad(Status::Io);
    siginfo_t info{};
    // The poll has seen the end, so this does not block. It also reaps the child: the status can
    // be collected once, and a second call gives Io.
    if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(fd_.get()), &info, WEXITED) != 0)
        return R::bad(Status::Io);
    if (info.si_code == CLD_EXITED) return R::good(info.si_status);
    // A child killed by SIGKILL (9) gives 137, the same value as a child that exits with 137
    // itself.
    return R::good(128 + info.si_status);
}

// Signalling through the pidfd cannot hit an unrelated process that has taken over the number.
Status Process::kill(int sig) {
    if (!fd_) return Status::NotFound;
    return ::pidfd_send_signal(fd_.get(), sig, nullptr, 0) == 0 ? Status::Ok : Status::Io;
}

Result<Spawned> spawn_with_channel(const std::string& path, const std::vector<std::string>& args,
                                   const std::vector<std::string>& extra_env) {
    using R = Result<Spawned>;
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return R::bad(Status::Io);
    // Both ends are owned from here on, so each early return closes them.
    UniqueFd mine(sv[0]), theirs(sv[1]);
    // This happens when descriptor 3 is free in the parent. The child's end is then moved to 10 or
    // above, so the later dup2 is a real copy.
    if (theirs.get() == kChannelChildFd) {
        // dup2 onto itself would keep close-on-exec set.
        theirs.reset(::fcntl(sv[1], F_DUPFD_CLOEXEC, 10));
        if (!theirs) return R::bad(Status::Io);
    }

    std::vector<std::string> env_store;
    std::string fd_var = std::string(kChannelFdEnv) + "=" + std::to_string(kChannelChildFd);
    // Tells whether an inherited entry must be dropped because a new value follows. The '=' test
    // compares whole names: "AB=1" in `extra_env` does not displace an inherited "A=0".
    auto overridden = [&](const char* entry) {
        const char* eq = std::strchr(entry, '=');
        std::size_t n = eq ? static_cast<std::size_t>(eq - entry) : std::strlen(entry);
        std::string_view name(entry, n);
        if (name == kChannelFdEnv) return true;
        for (const auto& e : extra_env)
            if (e.size() > n && e.compare(0, n, name) == 0 && e[n] == '=') return true;
        return false;
    };
    for (char** e = environ; e && *e; ++e)
        if (!overridden(*e)) env_store.emplace_back(*e);
    for (const auto& e : extra_env)
        env_store.push_back(e);
    env_store.push_back(fd_var);
    // Pointers are taken only once `env_store` has stopped growing, since a reallocation would
    // move the strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env_store)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argv_store;
    argv_store.push_back(path);
    for (const auto& a : args)
        argv_store.push_back(a);
    // Filled after `argv_store` is complete, for the same reason as `envp`.
    std::vector<char*> argv;
    for (auto& a : argv_store)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The copy made by dup2 has close-on-exec clear, so the child keeps descriptor 3 while both
    // original ends close at exec.
    posix_spawn_file_actions_adddup2(&fa, theirs.get(), kChannelChildFd);
    pid_t pid = 0;
    int r = ::posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns the error number itself rather than setting errno.
    if (r != 0) return R::bad(r == ENOENT || r == EACCES ? Status::NotFound : Status::Io);
    // The parent must drop its copy of the child's end, or the channel would not hang up when the
    // child dies.
    theirs.reset();

    Spawned s;
    auto proc = Process::open(pid);
    if (!proc.ok()) return R::bad(proc.status);
    s.process = std::move(proc.value);
    auto ch = Channel::adopt(std::move(mine));
    if (!ch.ok()) {
        // Without a channel the child is of no use, so it is killed and then waited for, which
        // leaves no zombie.
        s.process.kill(SIGKILL);
        s.process.wait_exit(-1);
        return R::bad(ch.status);
    }
    s.channel = std::move(ch.value);
    return R::good(std::move(s));
}

Result<std::unique_ptr<Channel>> adopt_inherited_channel() {
    using R = Result<std::unique_ptr<Channel>>;
    const char* v = std::getenv(kChannelFdEnv);
    // An empty variable counts as absent: NotFound means no channel was given, Refused that the
    // value was unusable.
    if (!v || !*v) return R::bad(Status::NotFound);
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old value
    // would be mistaken for a failure.
    errno = 0;
    long n = std::strtol(v, &end, 10);
    ::unsetenv(kChannelFdEnv);
    // Trailing characters are refused: for "3x", `end` stops at the 'x'.
    if (errno != 0 || *end != '\0' || n < 0 || n > 1 << 20) return R::bad(Status::Refused);
    int fd = static_cast<int>(n);
    // Also tests that the number names an open descriptor, as fcntl fails otherwise. Setting the
    // flag keeps the channel out of programs this process starts later.
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return R::bad(Status::Refused);
    return Channel::adopt(UniqueFd(fd));
}

} // namespace platform::ipc
