#pragma once
// The game's files in the browser: a folder of the page's in-memory file system kept in the page's
// IndexedDB, so the save file outlives a reload. Reads and writes go to memory as on a disk (the
// DiskFileSystem's calls); after each change the folder is written back to IndexedDB once the
// current frame has run. The page can see the state of that work in `window.spellrail.files`:
// `{loaded, writing, written, error}` (written counts the completed write-backs).

#include <functional>
#include <string>

#include "engine/services/FileSystem.h"

namespace Web {

class IndexedDbFileSystem final : public Engine::IFileSystem {
public:
    // Mounts IndexedDB storage at `folder` (an absolute path) and loads what it holds, then calls
    // `ready` (from a later browser task). A browser without IndexedDB (or a private window that
    // refuses it) leaves the folder in memory only, logs why, and still calls `ready`.
    static void Mount(const std::string& folder, std::function<void()> ready);

    bool Exists(const std::string& path) const override { return _disk.Exists(path); }
    void CreateDirectories(const std::string& path) override;
    Engine::Bytes ReadAll(const std::string& path) const override { return _disk.ReadAll(path); }
    void WriteAll(const std::string& path, std::span<const uint8_t> data) override;
    void ReplaceAll(const std::string& path, std::span<const uint8_t> data) override;
    bool Remove(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;

private:
    // Writes the folder back to IndexedDB after the current browser task; changes in one frame
    // make one write-back.
    static void WriteBack();
    Engine::DiskFileSystem _disk;
};

}  // namespace Web
