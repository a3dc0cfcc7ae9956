/*
 * Provides file access in two forms, one over POSIX calls and one in memory with failures that can
 * be injected, and a process-wide pointer that chooses between them. Both replace a file by
 * writing a temporary one beside it and renaming that over the target, so a failure before the
 * rename leaves the old content in place. The in-memory form counts each change as a step, so a
 * test can make a chosen one fail or crash.
 */
#include "engine/services/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Takes the error number by value, since building the message could change errno.
[[noreturn]] void Fail(const char* operation, const std::string& path, int error) {
    throw FileError(std::string(operation) + " '" + path + "': " + std::strerror(error));
}

// Closes on scope exit unless released; keeps every early return of the writers leak-free.
class FileDescriptor {
public:
    // Takes ownership. A negative descriptor from a failed open is allowed and is never closed.
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    // Closes now and reports close's own error (which can carry a deferred write failure).
    int Close() {
        // Cleared before closing, so the destructor cannot close the same number again, even if
        // close fails; by then it could belong to another file.
        int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Returns the error number instead of throwing, so that ReplaceAll can remove its temporary file
// first. The loop is needed because write may accept only part of the data.
int WriteFully(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string DirectoryOf(const std::string& path) {
    // A bare file name has an empty parent, which cannot be opened, so it becomes the current
    // directory.
    std::string dir = fs::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

}  // namespace

std::string IFileSystem::TempPathFor(const std::string& path) {
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems. The process id keeps two processes from sharing one: "a/save" in process 42 gives
    // "a/save.tmp42".
    return path + ".tmp" + std::to_string(::getpid());
}

// ---- DiskFileSystem -------------------------------------------------------------------------

bool DiskFileSystem::Exists(const std::string& path) const {
    // Any stat failure counts as absent, including a lack of permission to search a parent
    // directory.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void DiskFileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw FileError("CreateDirectories '" + path + "': " + ec.message());
    if (!fs::is_directory(path, ec)) throw FileError("CreateDirectories '" + path + "': not a directory");
}

Bytes DiskFileSystem::ReadAll(const std::string& path) const {
    // Non-blocking, so that a named pipe or a device at the path cannot hold the open forever; the
    // type check below then refuses it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) Fail("ReadAll", path, errno);
    struct stat st;
    // Asks the open descriptor and not the path, so the file checked is the file read.
    if (::fstat(fd.get(), &st) != 0) Fail("ReadAll", path, errno);
    if (S_ISDIR(st.st_mode)) Fail("ReadAll", path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileError("ReadAll '" + path + "': not a regular file");
    Bytes out;
    // The size is only a hint; reading goes on until read returns 0, so a file that changes size
    // meanwhile is still read to its end.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("ReadAll", path, errno);
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

void DiskFileSystem::WriteAll(const std::string& path, std::span<const uint8_t> data) {
    // Truncates the target itself, so a failure after this point leaves it empty or partial.
    // ReplaceAll avoids that.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) Fail("WriteAll", path, errno);
    if (int e = WriteFully(fd.get(), data)) Fail("WriteAll", path, e);
    // Closed explicitly because the destructor would ignore the error.
    if (int e = fd.Close()) Fail("WriteAll", path, e);
}

void DiskFileSystem::ReplaceAll(const std::string& path, std::span<const uint8_t> data) {
    const std::string temp = TempPathFor(path);
    int error = 0;
    const char* step = "";
    {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) Fail("ReplaceAll (create temporary)", temp, errno);
        // The chain stops at the first step that fails. The flush must come before the rename, or
        // a power loss could leave the final name on data that never reached the disk.
        if ((error = WriteFully(fd.get(), data))) {
            step = "ReplaceAll (write)";
        } else if (::fsync(fd.get()) != 0) {
            // Saved at once, because the descriptor's close and the unlink below may both change
            // errno.
            error = errno;
            step = "ReplaceAll (flush)";
        } else if ((error = fd.Close())) {
            step = "ReplaceAll (close)";
        } else if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = errno;
            step = "ReplaceAll (rename)";
        }
    }
    if (error) {
        ::unlink(temp.c_str());
        Fail(step, path, error);
    }
    // Make the rename itself durable. The new content is already in place, so a failure here
    // only weakens durability and is not reported.
    FileDescriptor dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

bool DiskFileSystem::Remove(const std::string& path) {
    if (::remove(path.c_str()) == 0) return true;
    // A missing file is an answer, not a failure.
    if (errno == ENOENT) return false;
    Fail("Remove", path, errno);
}

void DiskFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("Rename", from + "' -> '" + to, errno);
}

// ---- MemoryFileSystem -----------------------------------------------------------------------

std::string MemoryFileSystem::Normal(const std::string& path) {
    // Gives each path one spelling to serve as a key: "a//b/../c/" becomes "a/c", and "." becomes
    // the empty string, which stands for the starting directory.
    std::string n = fs::path(path).lexically_normal().generic_string();
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    if (n == ".") n.clear();
    return n;
}

std::string MemoryFileSystem::Parent(const std::string& normalPath) {
    std::string parent = fs::path(normalPath).parent_path().generic_string();
    // The parent of "/" is "/" itself; returning an empty string lets walks up the tree end.
    return parent == normalPath ? std::string() : parent;
}

void MemoryFileSystem::FailAtStep(int step, FailureKind kind) {
    // Counts from now: after 5 steps, a `step` of 2 fails the seventh. Zero or less disarms it.
    _failAt = step > 0 ? _steps + step : 0;
    _failKind = kind;
}

// Lets operations through again but restores nothing; files emptied by the crash stay empty.
void MemoryFileSystem::Recover() {
    _crashed = false;
    _failAt = 0;
}

// Called before each change is made, so a step that throws leaves that change undone.
void MemoryFileSystem::Step(const char* operation, const std::string& path) {
    if (_crashed) throw FileError(std::string(operation) + " '" + path + "': device is gone (crashed)");
    ++_steps;
    if (_steps != _failAt) return;
    // Disarmed before throwing, so the failure fires once. After a crash it is _crashed that makes
    // later steps fail.
    _failAt = 0;
    if (_failKind == FailureKind::Crash) {
        _crashed = true;
        // Files written but not flushed keep their names and lose their content, as after a power
        // loss.
        for (const std::string& p : _unflushed)
            if (auto it = _files.find(p); it != _files.end()) it->second.clear();
        _unflushed.clear();
    }
    throw FileError(std::string(operation) + " '" + path + "': injected failure");
}

void MemoryFileSystem::RequireParent(const char* operation, const std::string& path) const {
    std::string parent = Parent(path);
    if (!parent.empty() && parent != "/" && !_directories.count(parent))
        throw FileError(std::string(operation) + " '" + path + "': " + std::strerror(ENOENT));
}

bool MemoryFileSystem::Exists(const std::string& path) const {
    std::string p = Normal(path);
    return p.empty() || p == "/" || _files.count(p) || _directories.count(p);
}

void MemoryFileSystem::CreateDirectories(const std::string& path) {
    std::string p = Normal(path);
    std::vector<std::string> missing;
    // Walks upward collecting what is missing, and stops at the first directory that exists. A
    // file on the way is an error, raised before anything is created.
    for (std::string d = p; !d.empty() && d != "/" && !_directories.count(d); d = Parent(d)) {
        if (_files.count(d)) throw FileError("CreateDirectories '" + path + "': " + std::strerror(EEXIST));
        missing.push_back(d);
    }
    // Outermost first, so a failure partway never leaves a directory without its parent.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        Step("CreateDirectories", *it);
        _directories.insert(*it);
    }
}

// Reading takes no step, so it is not counted and still works after a crash.
Bytes MemoryFileSystem::ReadAll(const std::string& path) const {
    std::string p = Normal(path);
    if (_directories.count(p)) throw FileError("ReadAll '" + path + "': " + std::strerror(EISDIR));
    auto it = _files.find(p);
    if (it == _files.end()) throw FileError("ReadAll '" + path + "': " + std::strerror(ENOENT));
    return it->second;
}

void MemoryFileSystem::WriteAll(const std::string& path, std::span<const uint8_t> data) {
    std::string p = Normal(path);
    RequireParent("WriteAll", p);
    if (_directories.count(p)) throw FileError("WriteAll '" + path + "': " + std::strerror(EISDIR));
    Step("WriteAll (create)", path);
    _files[p].clear();
    // Stays marked after a plain WriteAll, so a later crash empties the file.
    _unflushed.insert(p);
    try {
        Step("WriteAll (write)", path);
    } catch (const FileError&) {
        // A plain failure leaves the first half, 5 bytes of 10, to imitate a partial write. After
        // a crash, Step has already emptied the file.
        if (!_crashed) _files[p].assign(data.begin(), data.begin() + data.size() / 2);
        throw;
    }
    _files[p].assign(data.begin(), data.end());
}

void MemoryFileSystem::ReplaceAll(const std::string& path, std::span<const uint8_t> data) {
    std::string p = Normal(path);
    if (_directories.count(p)) throw FileError("ReplaceAll '" + path + "': " + std::strerror(EISDIR));
    const std::string temp = TempPathFor(p);
    try {
        // A complete replace takes four steps: create, write, flush and rename. Failing at any of
        // them leaves the target as it was.
        WriteAll(temp, data);
        Step("ReplaceAll (flush)", temp);
        _unflushed.erase(temp);
        Rename(temp, p);
    } catch (const FileError&) {
        // After a crash nothing more reaches the device; the stale temporary file stays, as on a
        // disk, and the next replace overwrites it.
        if (!_crashed) {
            // Erased directly and not through Remove, so the cleanup takes no step and cannot
            // fail.
            _files.erase(temp);
            _unflushed.erase(temp);
        }
        throw;
    }
}

bool MemoryFileSystem::Remove(const std::string& path) {
    std::string p = Normal(path);
    if (_files.count(p)) {
        Step("Remove", path);
        _files.erase(p);
        _unflushed.erase(p);
        return true;
    }
    if (!_directories.count(p)) return false;
    // The trailing slash keeps "a/bc" from counting as inside "a/b". Entries are sorted, so if
    // anything is inside, the first one at or after the prefix is.
    std::string prefix = p + "/";
    auto inside = [&](const std::string& entry) { return entry.compare(0, prefix.size(), prefix) == 0; };
    auto file = _files.lower_bound(prefix);
    auto dir = _directories.lower_bound(prefix);
    if ((file != _files.end() && inside(file->first)) || (dir != _directories.end() && inside(*dir)))
        throw FileError("Remove '" + path + "': " + std::strerror(ENOTEMPTY));
    Step("Remove", path);
    _directories.erase(p);
    return true;
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    std::string f = Normal(from), t = Normal(to);
    auto it = _files.find(f);
    if (it == _files.end()) throw FileError("Rename '" + from + "': " + std::strerror(ENOENT));
    RequireParent("Rename", t);
    if (_directories.count(t)) throw FileError("Rename '" + to + "': " + std::strerror(EISDIR));
    Step("Rename", from);
    // Renaming a file to itself counts as a step but changes nothing.
    if (f == t) return;
    Bytes moved = std::move(it->second);
    _files.erase(it);
    _files[t] = std::move(moved);
    // The unflushed mark travels with the content, and the target's old mark goes with the content
    // it described.
    bool unflushed = _unflushed.erase(f) > 0;
    _unflushed.erase(t);
    if (unflushed) _unflushed.insert(t);
}

std::vector<std::string> MemoryFileSystem::Files() const {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : _files) out.push_back(path);
    return out;
}

// ---- FileSystem -----------------------------------------------------------------------------

namespace {
IFileSystem* g_installed = nullptr;
}

IFileSystem& FileSystem::Current() {
    // Built on first use, and the fallback whenever nothing is installed.
    static DiskFileSystem disk;
    return g_installed ? *g_installed : disk;
}

void FileSystem::Install(IFileSystem* fs) {
    // Only the pointer is kept, so the caller still owns the object; nullptr brings the disk back.
    g_installed = fs;
}

}  // namespace Engine
