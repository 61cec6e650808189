#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

void log(std::string_view line) {
    auto& sink = currentSink();
    if (sink) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink setLogSink(LogSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace engine
