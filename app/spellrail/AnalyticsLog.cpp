/*
 * Appends analytics events to a local file, one JSON object per line. An instance is the installed
 * analytics sink from construction to destruction; both event methods build a complete line and
 * hand it to WriteLine, which owns the line ending.
 */
#include "AnalyticsLog.h"

#include "engine/assets/FieldDump.h"
#include "engine/services/FileSystem.h"

namespace Spellrail {

namespace {
const char* StatusName(Engine::ProgressionStatus status) {
    switch (status) {
        case Engine::ProgressionStatus::Start:
            return "Start";
        case Engine::ProgressionStatus::Complete:
            return "Complete";
        case Engine::ProgressionStatus::Fail:
            return "Fail";
        case Engine::ProgressionStatus::Undefined:
            break;
    }
    // Reached by Undefined and by a value outside the enum.
    return "Undefined";
}
}  // namespace

AnalyticsLog::AnalyticsLog(const std::string& path) : _out(path, std::ios::app) {
    // Thrown before Install, so a log that failed to open is never registered.
    if (!_out) throw Engine::FileError("cannot open the analytics log '" + path + "'");
    Engine::Analytics::Install(this);
}

AnalyticsLog::~AnalyticsLog() {
    // A sink installed later by someone else stays in place.
    if (Engine::Analytics::Sink() == this) Engine::Analytics::Install(nullptr);
}

void AnalyticsLog::Initialize() {
    WriteLine(R"({"event": "initialize"})");
}

void AnalyticsLog::Progression(Engine::ProgressionStatus status, const std::string& progression) {
    std::string line = R"({"event": "progression", "status": ")";
    line += StatusName(status);
    line += R"(", "progression": )";
    // WriteString supplies the quotes around the name; the text before it has none.
    Engine::Assets::WriteString(line, progression);
    line += '}';
    WriteLine(line);
}

void AnalyticsLog::WriteLine(const std::string& line) {
    // Flushed per line, so a run that is killed keeps what it reported.
    _out << line << '\n' << std::flush;
}

}  // namespace Spellrail
