#pragma once
// File access for the game (the save file, settings). Paths are plain strings with '/' separators;
// relative paths are relative to the process's working directory on disk, and to an always-present
// root in memory. The game reaches files only through `FileSystem::Current()`, so tests install a
// MemoryFileSystem and never touch the disk.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

using Bytes = std::vector<uint8_t>;

// Any failure of a file operation; the message names the operation, the path and the reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // True for an existing file or directory.
    virtual bool Exists(const std::string& path) const = 0;
    // Creates the directory and its missing parents; nothing for one that exists.
    virtual void CreateDirectories(const std::string& path) = 0;
    // The whole content of a regular file; a missing or unreadable file, or anything that is not a
    // regular file (a directory, a named pipe, a device, a socket), is a FileError. It never blocks
    // waiting for a writer or a device.
    virtual Bytes ReadAll(const std::string& path) const = 0;
    // Creates or truncates the file and writes `data`. Not atomic: a failure midway leaves a short
    // file. The parent directory must exist.
    virtual void WriteAll(const std::string& path, std::span<const uint8_t> data) = 0;
    // Replaces the file with `data` so that, whatever fails or however the process ends, the path
    // holds either its old complete content or the new one: writes a temporary file in the same
    // directory, flushes it to the device and renames it over the target. On a reported failure the
    // temporary file is removed and the old file is untouched.
    virtual void ReplaceAll(const std::string& path, std::span<const uint8_t> data) = 0;
    // Removes a file or an empty directory; false when there was nothing to remove.
    virtual bool Remove(const std::string& path) = 0;
    // Moves a file, replacing an existing file at `to` in one step.
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Where ReplaceAll stages its data for `path`: a name of this process's own, so that two
    // processes saving the same file never write into each other's temporary file.
    static std::string TempPathFor(const std::string& path);
};

// The real file system (POSIX calls, so the replace-write can flush to the device).
class DiskFileSystem final : public IFileSystem {
public:
    bool Exists(const std::string& path) const override;
    void CreateDirectories(const std::string& path) override;
    Bytes ReadAll(const std::string& path) const override;
    void WriteAll(const std::string& path, std::span<const uint8_t> data) override;
    void ReplaceAll(const std::string& path, std::span<const uint8_t> data) override;
    bool Remove(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
};

// Files held in memory, for tests. Behaves like a disk (a file needs its parent directory, a
// directory with entries cannot be removed) and lets a test break any mutating step: every
// create, write, flush, rename and remove counts as one step, and an injected failure makes step N
// fail. A failure either reports (a FileError; the caller's clean-up runs) or crashes (the error is
// thrown and every later change is lost until Recover, as after a power cut). A crash also empties
// every file whose data was written but not yet flushed, as a journaling disk may after a power cut
// that keeps the rename but not the data.
class MemoryFileSystem final : public IFileSystem {
public:
    enum class FailureKind { Error, Crash };

    bool Exists(const std::string& path) const override;
    void CreateDirectories(const std::string& path) override;
    Bytes ReadAll(const std::string& path) const override;
    void WriteAll(const std::string& path, std::span<const uint8_t> data) override;
    void ReplaceAll(const std::string& path, std::span<const uint8_t> data) override;
    bool Remove(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;

    // Makes the `step`-th mutating step from now fail (1 = the next one). A failing write stores
    // the first half of its data before it fails.
    void FailAtStep(int step, FailureKind kind = FailureKind::Error);
    // Ends a crash and clears any pending failure.
    void Recover();
    bool Crashed() const { return _crashed; }
    // Mutating steps done so far (failed ones included); tests use it to try every step of an
    // operation in turn.
    int StepCount() const { return _steps; }

    // Every file path, sorted.
    std::vector<std::string> Files() const;

private:
    void Step(const char* operation, const std::string& path);
    void RequireParent(const char* operation, const std::string& path) const;
    static std::string Normal(const std::string& path);
    static std::string Parent(const std::string& normalPath);

    std::map<std::string, Bytes> _files;
    std::set<std::string> _directories;
    std::set<std::string> _unflushed;
    int _steps = 0;
    int _failAt = 0;  // absolute step number that fails, 0 = none
    FailureKind _failKind = FailureKind::Error;
    bool _crashed = false;
};

// The file system the game uses; a DiskFileSystem unless a test or front end installs another.
class FileSystem {
public:
    static IFileSystem& Current();
    // Installs `fs` (not owned; it must outlive its use). nullptr restores the disk.
    static void Install(IFileSystem* fs);
};

}  // namespace Engine
