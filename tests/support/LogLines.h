#pragma once
// LogLines: keeps the texts of the log entries of one level, for tests that check what was reported.

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace TestSupport {

struct LogLines : Engine::ILogSink {
    explicit LogLines(Engine::LogLevel kept) : level(kept) {}
    void Write(const Engine::LogEntry& entry) override {
        if (entry.level == level) texts.push_back(entry.text);
    }

    Engine::LogLevel level;
    std::vector<std::string> texts;
};

}  // namespace TestSupport
