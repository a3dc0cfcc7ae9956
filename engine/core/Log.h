#pragma once
// The engine log. Messages go to every installed sink; with no sink, warnings and worse go to stderr
// and information is dropped. Tests install
// a MemorySink and assert on what was logged.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
    uint64_t contextId;  // id of the object the message is attached to, 0 for none
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    // Logs an exception caught by the caller; the text is its message.
    static void Exception(const std::exception& e, const Object* context = nullptr);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);

private:
    static void Write(LogLevel level, std::string_view text, const Object* context);
};

// Keeps every entry in memory while it is alive; installed on construction.
class MemorySink final : public ILogSink {
public:
    MemorySink() { Log::AddSink(this); }
    ~MemorySink() override { Log::RemoveSink(this); }
    MemorySink(const MemorySink&) = delete;
    MemorySink& operator=(const MemorySink&) = delete;

    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    // How many entries of `level` contain `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

}  // namespace Engine
