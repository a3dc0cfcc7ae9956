#include "app/web/IndexedDbFileSystem.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {
std::function<void()> g_ready;

// A write-back asked for while one runs starts again when it ends, so the last change always lands.
EM_JS(void, spellrail_files_mount, (const char* folder, void* loaded), {
    const path = UTF8ToString(folder);
    const files = {loaded : false, writing : false, written : 0, error : null, again : false, queued : false};
    (globalThis.spellrail = globalThis.spellrail || {}).files = files;
    const done = () = > {
        files.loaded = true;
        wasmTable.get(loaded)();
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        files.error = 'cannot mount IndexedDB storage: ' + e;
        console.error('spellrail: ' + files.error + '; the save lasts only until the page closes');
        setTimeout(done, 0);
        return;
    }
    Module.spellrailWriteBack = () = > {
        if (files.writing) {
            files.again = true;
            return;
        }
        files.writing = true;
        FS.syncfs(
            false, (error) = > {
                files.writing = false;
                if (error) {
                    files.error = 'cannot write the save to IndexedDB: ' + error;
                    console.error('spellrail: ' + files.error);
                } else {
                    files.written++;
                }
                if (files.again) {
                    files.again = false;
                    Module.spellrailWriteBack();
                }
            });
    };
    FS.syncfs(
        true, (error) = > {
            if (error) {
                files.error = 'cannot read the save from IndexedDB: ' + error;
                console.error('spellrail: ' + files.error + '; starting from what is in memory');
            }
            done();
        });
});

EM_JS(void, spellrail_files_write_back, (), {
    const files = globalThis.spellrail.files;
    if (!Module.spellrailWriteBack || files.queued) return;
    files.queued = true;
    setTimeout(() = >
                    {
                        files.queued = false;
                        Module.spellrailWriteBack();
                    },
               0);
});

void OnLoaded() {
    std::function<void()> ready = std::move(g_ready);
    ready();
}
}  // namespace

namespace Web {

void IndexedDbFileSystem::Mount(const std::string& folder, std::function<void()> ready) {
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
