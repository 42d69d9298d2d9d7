// One event log line (QX_DB_LOG: build the line, open for extension,
// append, close) against the same three system calls in a plain loop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "qvplat/environment.h"
#include "runtime/trace/trace.h"

namespace {

namespace fs = std::filesystem;

// A home folder of its own under the system's temporary folder, removed at
// the end of the run.
fs::path& home_path() {
    static fs::path home;
    return home;
}

fs::path bench_home() {
    if (home_path().empty()) {
        std::string pattern = (fs::temp_directory_path() / "qv-trace-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        qvplat::set_env("QV_HOME", pattern);
        home_path() = pattern;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(home_path(), ec);
        });
    }
    return home_path();
}

void BM_EventLogLine(benchmark::State& state) {
    bench_home();
    qv::trace::reset_for_testing();
    qv::trace::set_log_switch({'2', 'Y'});
    qv::TraceLine model;
    model.blank();
    model.calling.set("QV32L");
    model.called.set("QV_API");
    qv::trace::set_text(model, "AdjustWindowRectEx Out:(x/y/cx/cy)");
    for (int field = 1; field <= 4; ++field) qv::trace::set_value(model, field, field * 1000);
    qv::trace::set_flag(model, 2, 'H');
    model.tail.set("0.1.859 JAN 12, 2006 13.08");
    qv::TraceLine line;
    for (auto _ : state) {
        line = model;
        qv::trace::write_line(line);
        benchmark::DoNotOptimize(line);
    }
    fs::remove(qv::trace::event_log_path());
}
BENCHMARK(BM_EventLogLine);

void BM_PlainOpenAppendClose(benchmark::State& state) {
    std::string path = (bench_home() / "Windows" / "PLAIN.LOG").string();
    fs::create_directories(bench_home() / "Windows");
    ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    char record[168];
    std::memset(record, 'x', sizeof record);
    record[167] = '\n';
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        benchmark::DoNotOptimize(::write(fd, record, sizeof record));
        ::close(fd);
    }
    fs::remove(path);
}
BENCHMARK(BM_PlainOpenAppendClose);

}  // namespace
