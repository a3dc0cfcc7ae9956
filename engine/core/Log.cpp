/*
 * Delivers each message to the installed sinks, or to stderr when there are none. The public calls
 * only pick a level; Write builds one entry and hands it to the sinks in the order they were
 * added. The list holds plain pointers without a lock, so a sink must be removed before it dies
 * and calls must not overlap across threads.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Object.h"

namespace Engine {

namespace {
// Created on first use, so static initialisers elsewhere can already log or add sinks.
std::vector<ILogSink*>& Sinks() {
    static std::vector<ILogSink*> sinks;
    return sinks;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}
void Log::Exception(const std::exception& e, const Object* context) {
    Write(LogLevel::Exception, e.what(), context);
}

void Log::AddSink(ILogSink* sink) {
    Sinks().push_back(sink);
}
// Drops every occurrence of the pointer; one that was never added is ignored.
void Log::RemoveSink(ILogSink* sink) {
    std::erase(Sinks(), sink);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogEntry entry{level, std::string(text), ObjectIdOf(context)};
    auto& sinks = Sinks();
    if (sinks.empty()) {
        // A console run shows what went wrong, not the game's running commentary.
        if (level == LogLevel::Info) return;
        std::cerr << '[' << LevelName(level) << "] " << entry.text << '\n';
        return;
    }
    // Copy so a sink may remove itself while writing.
    auto snapshot = sinks;
    // A sink added during this walk gets its first entry with the next message.
    for (ILogSink* sink : snapshot) sink->Write(entry);
}

int MemorySink::Count(LogLevel level, std::string_view fragment) const {
    // An empty fragment is found in any text, so it counts the whole level.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

bool MemorySink::Contains(std::string_view fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

}  // namespace Engine
