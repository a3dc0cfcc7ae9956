/*
 * Holds one process-wide analytics sink pointer, null until one is installed.
 */
#include "engine/services/Analytics.h"

namespace Engine {

namespace {
IAnalyticsSink* g_sink = nullptr;
}

IAnalyticsSink* Analytics::Sink() {
    return g_sink;
}
void Analytics::Install(IAnalyticsSink* sink) {
    g_sink = sink;
}

}  // namespace Engine
