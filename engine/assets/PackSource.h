#pragma once
// Where a content pack's files come from: a directory on disk, or memory (tests, tools).

#include <map>
#include <string>
#include <vector>

namespace Engine::Assets {

class IPackSource {
public:
    virtual ~IPackSource() = default;
    // Paths of every file, relative to the pack root, '/'-separated, sorted.
    virtual std::vector<std::string> Files() const = 0;
    // Text of a file; false when it cannot be read (the reason goes to `error`).
    virtual bool Read(const std::string& path, std::string& text, std::string& error) const = 0;
    // The file as messages name it ("content/world/levels/L1-1.json").
    virtual std::string DisplayName(const std::string& path) const = 0;
};

// A directory and everything below it. Hidden files and directories (".name") are left out.
class DirectoryPackSource final : public IPackSource {
public:
    explicit DirectoryPackSource(std::string root);
    bool exists() const;
    std::vector<std::string> Files() const override;
    bool Read(const std::string& path, std::string& text, std::string& error) const override;
    std::string DisplayName(const std::string& path) const override;

private:
    std::string _root;
};

class MemoryPackSource final : public IPackSource {
public:
    // `root` is only used for display names.
    explicit MemoryPackSource(std::string root = "content") : _root(std::move(root)) {}
    void Add(std::string path, std::string text) { _files[std::move(path)] = std::move(text); }
    void Remove(const std::string& path) { _files.erase(path); }
    std::vector<std::string> Files() const override;
    bool Read(const std::string& path, std::string& text, std::string& error) const override;
    std::string DisplayName(const std::string& path) const override { return _root + "/" + path; }

private:
    std::string _root;
    std::map<std::string, std::string> _files;
};

}  // namespace Engine::Assets
