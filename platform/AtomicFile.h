#pragma once

#include "platform/ScopedOverride.h"
#include "platform/SjisString.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Whole-file access for the data files and the settings file. Paths are the
// file system's own bytes.

// Largest file the readers take: far above any real data or settings file
// (a full results file is about 80 KB), far below what would exhaust memory.
constexpr std::size_t kLocalFileLimit = std::size_t{16} * 1024 * 1024;

// A symbolic link on a path is followed only when the folder that holds it
// belongs to the player (the effective user) or to root and neither its group
// nor others may write to it (with an access control list the group bits are
// its mask): nobody else can then choose where the path leads. This holds for
// every link of the chain, in the folders above the file too, each time a
// path is read or written, and at most 40 links are followed, as the system
// does. A relative link text is taken from its own link's folder.

// How the writer sets a file's permissions. A new file gets its mode less the
// umask: 0666 for Ordinary, 0600 for the other two. A replaced file of the
// player's own keeps its mode. A replaced file of another user's keeps its
// mode when Ordinary, keeps it without any bit for others when GroupPrivate
// (a file a group shares on purpose stays shared with that group alone), and
// is made anew when OwnerPrivate.
enum class FileAccess {
    Ordinary,     // the data files, downloads and exports
    GroupPrivate, // the settings file: the account's password and access code
    OwnerPrivate, // the network log: the account and access code
};

// Reads the whole file into `bytes`. Returns false when there is no such file
// (also through a link whose target's folder is there); raises AppError
// "ファイル %s を開けません" when it exists but cannot be read: no permission,
// anything but a plain file (a folder, a named pipe, a device, a socket), a
// file above kLocalFileLimit, or a link that may not or cannot be followed (a
// loop, too many links, a target folder that is not there). Never blocks on
// the file's kind.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with `bytes` so that it is either the old or the new file,
// never a truncated one: the new contents are written to an unnamed file in
// the same folder where the file system allows it (otherwise a temporary name
// of our own), flushed to disk, and renamed over the target. Through a
// symbolic link the file it finally names is replaced, or created when it is
// not there yet; the link stays. A replaced file keeps its owner and group as
// far as the system lets us change them, and its mode as `access` says (where
// the system refuses the mode, the new file must grant nothing more than the
// old one did); its ACLs and other hard links are not kept. Raises AppError
// "ファイル %s を作成できません" naming the path as given when the target
// cannot be written (read-only, not a plain file, another user's in a sticky
// folder, a link that may not or cannot be followed) or any step fails;
// nothing of the attempt is left behind then, and a refused link stays as it
// is.
void WriteFileAtomic(const std::string& path, const std::string& bytes,
                     FileAccess access = FileAccess::Ordinary);

// Whether WriteFileAtomic with `access` could replace (or create) the file
// now, found with the writer's own steps short of writing, leaving no file
// behind. `folderTried` gets the folder the new file would go to (a symbolic
// link's final target's).
enum class ReplaceProbe { Replaceable, FolderRefuses, FileRefuses };
ReplaceProbe ProbeReplace(const std::string& path, FileAccess access, std::string* folderTried = nullptr);

// Removes the temporary files WriteFileAtomic leaves when its process is
// killed between writing and renaming: exactly "<target>.tmp<pid>-<n>" as the
// writer names them, for a target `isOurFile` accepts, a plain file whose
// writer no longer runs and that is ours: it belongs to our user, or to
// whoever a file we make in the folder belongs to (on a file system without
// owners per file, the mount's owner). A live writer's files (the other
// edition's) and every look-alike stay. The folder's files that are links
// `isOurFile` accepts and that may be followed have their temporaries beside
// their final target: that folder is swept the same way, for the target's
// own temporaries only. A folder that cannot be listed is not swept.
void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view)>& isOurFile);

// Seams for tests, each for as long as it lives.
// Runs just before a finished file is renamed over its target: a kill at
// that moment.
class ScopedBeforeRenameHook : public ScopedOverride<std::function<void()>> {
  public:
    explicit ScopedBeforeRenameHook(std::function<void()> hook);
};
// Stands in for fchmod of a new file: a file system that refuses mode changes.
class ScopedModeChange : public ScopedOverride<std::function<int(int fd, mode_t mode)>> {
  public:
    explicit ScopedModeChange(std::function<int(int fd, mode_t mode)> change);
};
// The owner the sweep takes new files in its folder to get: a file system
// without owners per file.
class ScopedNewFileOwner : public ScopedOverride<std::optional<uid_t>> {
  public:
    explicit ScopedNewFileOwner(uid_t owner);
};

// The folder part of a path: "." for a bare name.
std::string FolderOf(const std::string& path);

// A path as it goes into a message text: converted from the file system's
// UTF-8 to code page 932 where it can be, otherwise its bytes unchanged.
SjisString PathForMessage(const std::string& path);

SjisString CannotOpenMessage(const std::string& path);
SjisString CannotCreateMessage(const std::string& path);
