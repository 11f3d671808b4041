#include "platform/AtomicFile.h"

#include "platform/AppError.h"
#include "platform/Cp932.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {

// Closes the descriptor on every way out.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error
    // on some file systems shows only here).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::function<void()>& BeforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<int(int, mode_t)>& ModeChangeHook() {
    static std::function<int(int, mode_t)> hook;
    return hook;
}

std::optional<uid_t>& NewFileOwnerOverride() {
    static std::optional<uid_t> owner;
    return owner;
}

// A file's path in a folder given with or without its trailing "/".
std::string InFolder(const std::string& folder, std::string_view name) {
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

// ---- Following a path

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

// The path a link's text names, as text: an absolute text as it stands, a
// relative one from the link's own folder.
std::string LinkTextPath(const std::string& link, std::string_view text) {
    const std::size_t slash = link.rfind('/');
    if (text.starts_with('/') || slash == std::string::npos) return std::string(text);
    return link.substr(0, slash + 1) + std::string(text);
}

// Whether a link standing in the folder may be followed: nobody but the
// player or root can change the folder. With an access control list the
// group bits are its mask, the most any named user or group may do.
bool FolderMayHoldLinks(int folder) {
    struct stat st;
    return ::fstat(folder, &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Where a path leads, found name by name from descriptors, so that what was
// checked is what gets used: each link is opened itself, its folder judged,
// and its text read from that descriptor.
struct PathWalk {
    enum class End {
        Reached,  // `Folder` holds `Name`, which is no link (or not there)
        NoFolder, // a folder on the way is not there or cannot be entered
        Refused,  // a link that may not or cannot be followed, or no file name
    };
    End Result = End::Refused;
    Fd Folder{-1};            // opened with O_PATH
    std::string Name;         // the final name in `Folder`
    std::string Shown;        // the file's path as text, for messages
    bool ThroughLink = false; // a link was followed on the way
    int Error = 0;            // why NoFolder
};

// The names of a path pushed so that the first is taken next.
void PushNames(std::vector<std::string>& pending, std::string_view path) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) names.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

// Opens a name in the folder without following it: where more names follow,
// as a folder first, which also mounts one that is mounted on demand.
Fd OpenName(int folder, const std::string& name, bool last) {
    if (!last) {
        Fd dir(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() >= 0 || errno != ENOTDIR) return dir;
    }
    return Fd(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

Fd OpenStart(std::string_view path, int from) {
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    return Fd(path.starts_with('/') ? ::open("/", kFlags) : ::openat(from, ".", kFlags));
}

// Follows `path` (a relative one from the folder `from`) to the folder that
// holds its final name. The system is asked one name at a time, never to
// follow a link itself.
PathWalk WalkPath(const std::string& path, int from = AT_FDCWD) {
    PathWalk walk;
    walk.Shown = path;
    walk.Folder = OpenStart(path, from);
    const auto noFolder = [&walk](int error) {
        walk.Result = PathWalk::End::NoFolder;
        walk.Error = error;
        return std::move(walk);
    };
    if (walk.Folder.Get() < 0) return noFolder(errno);
    std::vector<std::string> pending;
    PushNames(pending, path);
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (name == "." && !last) continue;
        Fd entry = OpenName(walk.Folder.Get(), name, last);
        struct stat st;
        if (entry.Get() < 0 || ::fstat(entry.Get(), &st) != 0) {
            if (!last) return noFolder(errno);
            // Not there, or not to be looked at: the file's own use tells.
            walk.Name = name;
            walk.Result = PathWalk::End::Reached;
            return walk;
        }
        if (S_ISLNK(st.st_mode)) {
            char text[PATH_MAX];
            const ssize_t length = ::readlinkat(entry.Get(), "", text, sizeof text);
            if (++links > kMaxLinks || !FolderMayHoldLinks(walk.Folder.Get()) || length <= 0 ||
                static_cast<std::size_t>(length) >= sizeof text)
                return walk;
            const std::string_view linkText(text, static_cast<std::size_t>(length));
            walk.ThroughLink = true;
            if (last) walk.Shown = LinkTextPath(walk.Shown, linkText);
            if (linkText.starts_with('/')) {
                walk.Folder = OpenStart(linkText, AT_FDCWD);
                if (walk.Folder.Get() < 0) return noFolder(errno);
            }
            PushNames(pending, linkText);
            continue;
        }
        if (last) {
            walk.Name = name;
            walk.Result = PathWalk::End::Reached;
            return walk;
        }
        if (!S_ISDIR(st.st_mode)) return noFolder(ENOTDIR);
        walk.Folder = std::move(entry);
    }
    return walk; // it ended in a folder: no file name
}

// ---- Temporary files

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr unsigned kTemporaryAttempts = 100;

// "<target>.tmp<pid>-<n>": the writer's process id in the name tells a
// leftover from a file still being written.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// Creates the first free temporary name of the target in the folder; the
// descriptor, or -1 with `name` empty.
int CreateNamedTemporary(int folder, const std::string& target, mode_t mode, std::string& name) {
    for (unsigned attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = TemporaryName(target, attempt);
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    name.clear();
    return -1;
}

// A decimal number as TemporaryName writes it: no sign, no leading zero.
std::optional<unsigned long> PlainNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The largest process id the system hands out.
unsigned long PidMax() {
    unsigned long value = 0;
    if (FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
        if (std::fscanf(file, "%lu", &value) != 1) value = 0;
        std::fclose(file);
    }
    return value > 0 ? value : 4194304; // the kernel's own ceiling
}

struct TemporaryParts {
    std::string_view Target;
    pid_t Writer;
};

// The target and writer of a name exactly as TemporaryName makes it, or nothing.
std::optional<TemporaryParts> ParseTemporaryName(std::string_view name, unsigned long pidMax) {
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::size_t mark = name.rfind(kTemporaryMark, dash);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::size_t pidStart = mark + kTemporaryMark.size();
    const std::optional<unsigned long> pid = PlainNumber(name.substr(pidStart, dash - pidStart));
    const std::optional<unsigned long> attempt = PlainNumber(name.substr(dash + 1));
    if (!pid || *pid == 0 || *pid > pidMax || !attempt || *attempt >= kTemporaryAttempts) return std::nullopt;
    return TemporaryParts{name.substr(0, mark), static_cast<pid_t>(*pid)};
}

bool ProcessRuns(pid_t pid) {
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// ---- Permissions

// What a replaced file passes on: the mode the new file gets, the most it may
// grant where the system refuses that mode, its owner and its group.
struct KeptAttributes {
    mode_t Mode;
    mode_t Ceiling;
    uid_t Owner;
    gid_t Group;
};

// The mode the new file is made with: never, not even for a moment, more
// open than the file it replaces.
mode_t NewFileMode(FileAccess access, const std::optional<KeptAttributes>& kept) {
    const mode_t mode = access == FileAccess::Ordinary ? 0666 : 0600;
    return kept ? mode & kept->Mode : mode;
}

// Nothing when the new file is made as a new one.
std::optional<KeptAttributes> AttributesToKeep(const struct stat& old, FileAccess access) {
    const mode_t mode = old.st_mode & 07777;
    if (old.st_uid == ::geteuid() || access == FileAccess::Ordinary)
        return KeptAttributes{mode, mode, old.st_uid, old.st_gid};
    // Someone else's file may have been planted readable by all.
    if (access == FileAccess::OwnerPrivate) return std::nullopt;
    return KeptAttributes{static_cast<mode_t>(mode & ~S_IRWXO), mode, old.st_uid, old.st_gid};
}

// Gives the new file the replaced file's owner and group where the system
// lets us (so a folder shared by a group keeps working for all its users) and
// its permission bits. A change of owner fails as a whole for another user's
// file, so the group is tried alone after it; the mode comes last, as a change
// of owner clears set-id bits. A file system that keeps one fixed mode for
// every file (FAT, exFAT or NTFS mounted for everyone) refuses the mode: the
// new file is still good when it grants nobody anything the old one did not.
bool GiveKeptAttributes(int fd, const std::optional<KeptAttributes>& kept) {
    if (!kept) return true;
    if (::fchown(fd, kept->Owner, kept->Group) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), kept->Group);
    }
    const int changed = ModeChangeHook() ? ModeChangeHook()(fd, kept->Mode) : ::fchmod(fd, kept->Mode);
    if (changed == 0) return true;
    struct stat st;
    return ::fstat(fd, &st) == 0 && (st.st_mode & 07777 & ~kept->Ceiling) == 0;
}

// The replaced file's attributes, then the whole contents, flushed to disk.
bool FillNewFile(int fd, const std::string& bytes, const std::optional<KeptAttributes>& kept) {
    return GiveKeptAttributes(fd, kept) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
}

// An unnamed file in the folder, or -1.
int OpenUnnamedFile(int folder, mode_t mode) {
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// The error of OpenUnnamedFile says the file system has no unnamed files (the
// writer then names its temporary file); any other, that the folder takes no
// new file at all.
bool HasNoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR;
}

// A new file made in the folder as the writer makes one beside `target`, and
// gone again with the object: an unnamed file where the file system has
// them, otherwise the writer's named temporary, removed at once.
class ProbeFile {
  public:
    ProbeFile(int folder, const std::string& target, mode_t mode)
        : folder_(folder), fd_(OpenUnnamedFile(folder, mode)) {
        if (fd_ < 0 && HasNoUnnamedFiles(errno)) fd_ = CreateNamedTemporary(folder, target, mode, name_);
    }
    ~ProbeFile() {
        if (fd_ < 0) return;
        ::close(fd_);
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    ProbeFile(const ProbeFile&) = delete;
    ProbeFile& operator=(const ProbeFile&) = delete;

    // -1 when the folder takes no new file.
    int Get() const { return fd_; }

  private:
    int folder_;
    int fd_;
    std::string name_;
};

// The owner the file system gives a file this process makes in the folder:
// the effective user, or on a file system without owners per file the owner
// of the mount.
std::optional<uid_t> NewFileOwner(int folder, const std::string& target) {
    if (NewFileOwnerOverride()) return NewFileOwnerOverride();
    const ProbeFile probe(folder, target, 0600);
    struct stat st;
    if (probe.Get() < 0 || ::fstat(probe.Get(), &st) != 0) return std::nullopt;
    return st.st_uid;
}

// In a sticky folder only the file's owner or the folder's may rename over a
// file, though others may open it for writing.
bool StickyFolderForbidsRename(int folder, const struct stat& file) {
    struct stat st;
    if (::fstat(folder, &st) != 0 || (st.st_mode & S_ISVTX) == 0) return false;
    const uid_t me = ::geteuid();
    return me != 0 && file.st_uid != me && st.st_uid != me;
}

// ---- Writing

// The writer's probes of an existing target, which must be a plain file we
// may write and rename over, as a plain rewrite would require; renaming over
// a read-only file would silently bypass that. O_NONBLOCK: the probe must not
// wait on a named pipe. Returns false when the target refuses; sets `kept`
// to what a replaced target passes on.
bool ProbeTarget(const PathWalk& walk, FileAccess access, std::optional<KeptAttributes>& kept) {
    const int folder = walk.Folder.Get();
    struct stat st;
    if (::fstatat(folder, walk.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (!S_ISREG(st.st_mode)) return false;
    const Fd probe(::openat(folder, walk.Name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (probe.Get() < 0 || ::fstat(probe.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        StickyFolderForbidsRename(folder, st))
        return false;
    kept = AttributesToKeep(st, access);
    return true;
}

// Writes the bytes into an unnamed file in the folder and links it in under a
// temporary name only when it is complete, so a kill while writing leaves
// nothing behind. Returns the name, or nothing when this fails for any reason
// (a file system without unnamed files, no /proc to link through, a write
// error): the caller then tries a named temporary file, which reports real
// failures.
std::optional<std::string> WriteUnnamedTemporary(int folder, const std::string& target,
                                                 const std::string& bytes, mode_t mode,
                                                 const std::optional<KeptAttributes>& kept) {
    Fd fd(OpenUnnamedFile(folder, mode));
    if (fd.Get() < 0 || !FillNewFile(fd.Get(), bytes, kept)) return std::nullopt;
    const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
    for (unsigned attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string temp = TemporaryName(target, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), folder, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (fd.Close()) return temp;
            ::unlinkat(folder, temp.c_str(), 0);
            return std::nullopt;
        }
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

// The same under a temporary name from the start; removed again on failure.
std::optional<std::string> WriteNamedTemporary(int folder, const std::string& target,
                                               const std::string& bytes, mode_t mode,
                                               const std::optional<KeptAttributes>& kept) {
    std::string temp;
    Fd fd(CreateNamedTemporary(folder, target, mode, temp));
    if (fd.Get() < 0) return std::nullopt;
    bool ok = FillNewFile(fd.Get(), bytes, kept);
    ok = fd.Close() && ok;
    if (ok) return temp;
    ::unlinkat(folder, temp.c_str(), 0);
    return std::nullopt;
}

// ---- Sweeping

// The entries of a folder, listed through a descriptor of its own.
class Listing {
  public:
    explicit Listing(int folder) {
        const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        dir_ = ::fdopendir(fd);
        if (dir_ == nullptr) ::close(fd);
    }
    ~Listing() {
        if (dir_ != nullptr) ::closedir(dir_);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // Nothing when the folder cannot be listed.
    DIR* Get() const { return dir_; }

  private:
    DIR* dir_ = nullptr;
};

// Removes the stale temporaries of the targets `isOurFile` accepts from the
// folder. With `linkTargets`, collects where the folder's links among those
// targets lead, where they may be followed.
void SweepFolder(int folder, const std::function<bool(std::string_view)>& isOurFile,
                 std::vector<PathWalk>* linkTargets) {
    const Listing listing(folder);
    if (listing.Get() == nullptr) return;
    const int dir = ::dirfd(listing.Get());
    const unsigned long pidMax = PidMax();
    const uid_t me = ::geteuid();
    // Asked only when a leftover is another owner's, and then once.
    std::optional<std::optional<uid_t>> newFileOwner;
    while (const dirent* entry = ::readdir(listing.Get())) {
        struct stat st;
        if (linkTargets != nullptr && isOurFile(entry->d_name) &&
            ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            PathWalk target = WalkPath(entry->d_name, dir);
            if (target.Result == PathWalk::End::Reached) linkTargets->push_back(std::move(target));
            continue;
        }
        const std::optional<TemporaryParts> parts = ParseTemporaryName(entry->d_name, pidMax);
        if (!parts || !isOurFile(parts->Target) || ProcessRuns(parts->Writer)) continue;
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_uid != me) {
            if (!newFileOwner) newFileOwner = NewFileOwner(dir, std::string(parts->Target));
            if (*newFileOwner != st.st_uid) continue;
        }
        ::unlinkat(dir, entry->d_name, 0);
    }
}

} // namespace

SjisString PathForMessage(const std::string& path) {
    SjisString converted;
    return TryUtf8ToSjis(path, converted) ? converted : path;
}

SjisString CannotOpenMessage(const std::string& path) {
    static const SjisString kHead = Utf8ToSjis("ファイル ");
    static const SjisString kTail = Utf8ToSjis(" を開けません");
    return kHead + PathForMessage(path) + kTail;
}

SjisString CannotCreateMessage(const std::string& path) {
    static const SjisString kHead = Utf8ToSjis("ファイル ");
    static const SjisString kTail = Utf8ToSjis(" を作成できません");
    return kHead + PathForMessage(path) + kTail;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const PathWalk walk = WalkPath(path);
    // A missing folder is no file; behind a link (a drive not mounted) it is
    // a file that cannot be reached.
    if (walk.Result == PathWalk::End::NoFolder && !walk.ThroughLink &&
        (walk.Error == ENOENT || walk.Error == ENOTDIR))
        return false;
    if (walk.Result != PathWalk::End::Reached) throw AppError(CannotOpenMessage(path));
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    Fd fd(::openat(walk.Folder.Get(), walk.Name.c_str(),
                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return false;
        throw AppError(CannotOpenMessage(path));
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > kLocalFileLimit)
        throw AppError(CannotOpenMessage(path));

    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw AppError(CannotOpenMessage(path));
        }
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(got) > kLocalFileLimit)
            throw AppError(CannotOpenMessage(path));
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

ReplaceProbe ProbeReplace(const std::string& requested, FileAccess access, std::string* folderTried) {
    const PathWalk walk = WalkPath(requested);
    if (walk.Result == PathWalk::End::Refused || (walk.Result == PathWalk::End::NoFolder && walk.ThroughLink))
        return ReplaceProbe::FileRefuses;
    if (folderTried != nullptr) *folderTried = FolderOf(walk.Shown);
    if (walk.Result == PathWalk::End::NoFolder) return ReplaceProbe::FolderRefuses;
    std::optional<KeptAttributes> kept;
    const bool targetTakes = ProbeTarget(walk, access, kept);
    const ProbeFile probe(walk.Folder.Get(), walk.Name, NewFileMode(access, kept));
    if (probe.Get() < 0) return ReplaceProbe::FolderRefuses;
    if (!targetTakes || !GiveKeptAttributes(probe.Get(), kept)) return ReplaceProbe::FileRefuses;
    return ReplaceProbe::Replaceable;
}

void WriteFileAtomic(const std::string& requested, const std::string& bytes, FileAccess access) {
    // Every step names the file by its folder's descriptor: nothing on the
    // way can be swapped under the writer.
    const PathWalk walk = WalkPath(requested);
    std::optional<KeptAttributes> kept;
    if (walk.Result != PathWalk::End::Reached || !ProbeTarget(walk, access, kept))
        throw AppError(CannotCreateMessage(requested));
    const int folder = walk.Folder.Get();

    const mode_t mode = NewFileMode(access, kept);
    std::optional<std::string> temp = WriteUnnamedTemporary(folder, walk.Name, bytes, mode, kept);
    if (!temp) temp = WriteNamedTemporary(folder, walk.Name, bytes, mode, kept);
    if (!temp) throw AppError(CannotCreateMessage(requested));

    if (BeforeRenameHook()) BeforeRenameHook()();
    if (::renameat(folder, temp->c_str(), folder, walk.Name.c_str()) != 0) {
        ::unlinkat(folder, temp->c_str(), 0);
        throw AppError(CannotCreateMessage(requested));
    }

    // Make the rename itself durable; the file is already complete either way.
    const Fd sync(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sync.Get() >= 0) ::fsync(sync.Get());
}

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view)>& isOurFile) {
    const PathWalk here = WalkPath(InFolder(folder, "."));
    if (here.Result != PathWalk::End::Reached) return;
    std::vector<PathWalk> linkTargets;
    SweepFolder(here.Folder.Get(), isOurFile, &linkTargets);
    for (const PathWalk& target : linkTargets)
        SweepFolder(
            target.Folder.Get(), [&target](std::string_view name) { return name == target.Name; }, nullptr);
}

ScopedBeforeRenameHook::ScopedBeforeRenameHook(std::function<void()> hook)
    : ScopedOverride(BeforeRenameHook(), std::move(hook)) {}

ScopedModeChange::ScopedModeChange(std::function<int(int fd, mode_t mode)> change)
    : ScopedOverride(ModeChangeHook(), std::move(change)) {}

ScopedNewFileOwner::ScopedNewFileOwner(uid_t owner) : ScopedOverride(NewFileOwnerOverride(), owner) {}
