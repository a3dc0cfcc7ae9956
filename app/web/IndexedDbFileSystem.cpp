/*
 * A change is made in the in-memory files first, and then the page's script is asked to write the
 * folder back, so storage follows memory. Mounting is asynchronous: the caller's callback waits in
 * a global until the script calls OnLoaded.
 */
#include "app/web/IndexedDbFileSystem.h"

#include <utility>

// In page-library.js.
extern "C" {
void spellrail_files_mount(const char* folder, void* loaded);
void spellrail_files_write_back();
}

namespace {
std::function<void()> g_ready;

void OnLoaded() {
    // Moved to a local first, so the global is free again while the callback runs and its captures
    // are released on return.
    std::function<void()> ready = std::move(g_ready);
    ready();
}
}  // namespace

namespace Web {

void IndexedDbFileSystem::Mount(const std::string& folder, std::function<void()> ready) {
    // There is one slot, so a mount must finish loading before the next begins.
    g_ready = std::move(ready);
    spellrail_files_mount(folder.c_str(), reinterpret_cast<void*>(&OnLoaded));
}

void IndexedDbFileSystem::WriteBack() {
    spellrail_files_write_back();
}

void IndexedDbFileSystem::CreateDirectories(const std::string& path) {
    _disk.CreateDirectories(path);
    WriteBack();
}

void IndexedDbFileSystem::WriteAll(const std::string& path, std::span<const uint8_t> data) {
    // If this throws, no write-back is asked for.
    _disk.WriteAll(path, data);
    WriteBack();
}

void IndexedDbFileSystem::ReplaceAll(const std::string& path, std::span<const uint8_t> data) {
    _disk.ReplaceAll(path, data);
    WriteBack();
}

bool IndexedDbFileSystem::Remove(const std::string& path) {
    bool removed = _disk.Remove(path);
    if (removed) WriteBack();
    return removed;
}

void IndexedDbFileSystem::Rename(const std::string& from, const std::string& to) {
    _disk.Rename(from, to);
    WriteBack();
}

}  // namespace Web
