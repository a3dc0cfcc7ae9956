/*
 * Lists and reads a pack's files, either from a directory or from a map in memory. Both sources
 * take and give paths relative to the pack root, so a path from Files can be passed straight to
 * Read or DisplayName. Failures come back as an empty list or as false with a reason, and `text`
 * is changed only on success.
 */
#include "engine/assets/PackSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine::Assets {

namespace fs = std::filesystem;

// "content//" becomes "content", so DisplayName joins with one slash; a lone "/" stays.
DirectoryPackSource::DirectoryPackSource(std::string root) : _root(std::move(root)) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
}

bool DirectoryPackSource::exists() const {
    std::error_code ec;
    return fs::is_directory(_root, ec);
}

std::vector<std::string> DirectoryPackSource::Files() const {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(_root, ec)) return files;
    fs::recursive_directory_iterator it(_root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(".")) {
            // Skipping the entry alone would not be enough: the iterator would still descend into
            // a hidden directory and list the files in it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        files.push_back(fs::relative(it->path(), _root, ec).generic_string());
    }
    // Directory iteration has no specified order; sorting gives the same list on every run.
    std::sort(files.begin(), files.end());
    return files;
}

bool DirectoryPackSource::Read(const std::string& path, std::string& text, std::string& error) const {
    std::ifstream in(fs::path(_root) / path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    text = buffer.str();
    return true;
}

std::string DirectoryPackSource::DisplayName(const std::string& path) const {
    return _root + "/" + path;
}

std::vector<std::string> MemoryPackSource::Files() const {
    std::vector<std::string> files;
    // The map iterates in key order, so the list is sorted already.
    for (auto& [path, text] : _files) files.push_back(path);
    return files;
}

bool MemoryPackSource::Read(const std::string& path, std::string& text, std::string& error) const {
    auto it = _files.find(path);
    if (it == _files.end()) {
        error = "no such file";
        return false;
    }
    text = it->second;
    return true;
}

}  // namespace Engine::Assets
