// Cost of the wrapper path over the plain storage access it stands on.
//
//   BM_RegistryQueryWrapper   QX_REGQUERYVALUEEX on an open key (trace off)
//   BM_RegistryDirectSqlite   the same row read with a prepared statement
//   BM_IniKeyWrapper          QX_GETPRIVATEPROFILESTRING, key near the end
//                             of a 1,000-line file
//   BM_IniPlainRead           open, read and close of that file
#include "qvplat/profile.h"
#include "qvplat/registry.h"
#include "runtime/common/trace_records.h"
#include "runtime/syscall/profile.h"
#include "runtime/syscall/registry.h"
#include "runtime/trace/trace.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A fresh directory for each process keeps the benchmark's registry and ini file apart from the
// user's own. The two unset variables keep inherited settings from switching anything on.
struct Home {
    std::filesystem::path dir;
    Home() {
        char pattern[] = "/tmp/qvbench-XXXXXX";
        dir = mkdtemp(pattern);
        setenv("QV_HOME", dir.c_str(), 1);
        unsetenv("QV");
        unsetenv("QV_API");
    }
    ~Home() { std::filesystem::remove_all(dir); }
};

// Created on first use and removed at exit. Code that needs the directory or its environment must
// call this first.
Home& home() {
    static Home h;
    return h;
}

// Initialised once and passed to every wrapper call, so preparing it stays out of the timed loops.
qv::TraceControlRecord& record() {
    static qv::TraceControlRecord r = [] {
        qv::TraceControlRecord rec{};
        qv::trace::init_control_record(rec, "BENCH", "001");
        return rec;
    }();
    return r;
}

constexpr const char* kValue = "C:\\Ledger\\settings.ini";

uint32_t open_key() {
    // Has to come before the registry calls, which need QV_HOME to point at the temporary
    // directory.
    home();
    // The key and its value are written once, whichever benchmark asks first; later calls return
    // the same open handle.
    static uint32_t key = [] {
        uint32_t k = 0;
        win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Ledger", 0, nullptr, 0, 0, nullptr, &k, nullptr);
        // The length includes the terminating zero, 22 + 1 = 23 bytes, which lets the benchmarks
        // compare the data with strcmp.
        win::RegSetValueExA(k, "SettingsFile", 0, win::REG_SZ, reinterpret_cast<const unsigned char*>(kValue),
                            static_cast<uint32_t>(std::strlen(kValue) + 1));
        return k;
    }();
    return key;
}

void BM_RegistryQueryWrapper(benchmark::State& state) {
    int32_t key = static_cast<int32_t>(open_key());
    char name[1024] = "SettingsFile";
    static char data[32767];
    int32_t type = 0, length = 0, rc = 0;
    for (auto _ : state) {
        // The length goes in as the buffer's size and comes back as the value's, so it is restored
        // for each call. Left alone, the second call would offer only the size of the first
        // result.
        length = sizeof data;
        qv::entry::QX_REGQUERYVALUEEX(&record(), &key, name, nullptr, &type, data, &length, &rc);
        benchmark::DoNotOptimize(rc);
    }
    // Checked once after the loop, so a fast but failing call is not reported as a good time.
    if (rc != 0 || std::strcmp(data, kValue) != 0) state.SkipWithError("wrong value");
}
BENCHMARK(BM_RegistryQueryWrapper);

void BM_RegistryDirectSqlite(benchmark::State& state) {
    // Makes sure the row is in the database before it is opened read-only below.
    open_key();
    sqlite3* db = nullptr;
    sqlite3_open_v2((home().dir / "registry.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT v.type, v.data FROM reg_values v JOIN reg_keys k ON k.id = v.key_id"
                       " WHERE k.name = 'Ledger' AND v.name = ?1",
                       -1, &find, nullptr);
    sqlite3_int64 key_id = 0;
    if (sqlite3_step(find) == SQLITE_ROW) {}
    sqlite3_finalize(find);
    // The key's id is looked up outside the loop, so the loop times only the fetch of the value's
    // row.
    sqlite3_prepare_v2(db, "SELECT key_id FROM reg_values WHERE name = 'SettingsFile'", -1, &find, nullptr);
    if (sqlite3_step(find) == SQLITE_ROW) key_id = sqlite3_column_int64(find, 0);
    sqlite3_finalize(find);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, data FROM reg_values WHERE key_id = ?1 AND name = ?2", -1, &read, nullptr);
    static char data[32767];
    for (auto _ : state) {
        // A statement that has been stepped must be reset before it can be bound again; otherwise
        // the bind calls fail.
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, key_id);
        // SQLITE_STATIC lets SQLite use the literal without copying it, which is allowed because
        // the literal outlives the statement.
        sqlite3_bind_text(read, 2, "SettingsFile", -1, SQLITE_STATIC);
        if (sqlite3_step(read) == SQLITE_ROW) {
            // SQLite's pointer lasts only until the statement is stepped, reset or finalized, so
            // the bytes are copied out, as a real caller would need.
            std::memcpy(data, sqlite3_column_blob(read, 1), static_cast<size_t>(sqlite3_column_bytes(read, 1)));
        }
        benchmark::DoNotOptimize(data);
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(read);
    sqlite3_close(db);
    if (std::strcmp(data, kValue) != 0) state.SkipWithError("wrong value");
}
BENCHMARK(BM_RegistryDirectSqlite);

std::string ini_file() {
    home();
    // Written once and shared by both ini benchmarks. The stream closes when the lambda returns,
    // so the text is on file before anyone opens it.
    static std::string file = [] {
        std::string path = (home().dir / "big.ini").string();
        std::ofstream out(path);
        // 50 sections of one heading and 19 keys make 50 * 20 = 1,000 lines.
        for (int s = 0; s < 50; ++s) {
            out << "[Section" << s << "]\n";
            for (int k = 0; k < 19; ++k) out << "Key" << k << "=Value of key " << k << " in section " << s << "\n";
        }
        return path;
    }();
    return file;
}

void BM_IniKeyWrapper(benchmark::State& state) {
    std::string path = ini_file();
    // Section49 and Key18 name the very last line, so a search from the top has to pass all the
    // others. The arguments are writable arrays of fixed size, and the path must fit in 1,024
    // bytes.
    static char file[1024], section[1024] = "Section49", key[1024] = "Key18", fallback[1024] = "", out[32767];
    std::strcpy(file, path.c_str());
    int32_t size = 200, rc = 0;
    for (auto _ : state) {
        qv::entry::QX_GETPRIVATEPROFILESTRING(&record(), section, key, fallback, out, &size, file, &rc);
        benchmark::DoNotOptimize(rc);
    }
    if (std::strcmp(out, "Value of key 18 in section 49") != 0) state.SkipWithError("wrong value");
}
BENCHMARK(BM_IniKeyWrapper);

void BM_IniPlainRead(benchmark::State& state) {
    std::string path = ini_file();
    // Larger than the file, whose 950 key lines take at most 36 bytes each, about 34,200 in all,
    // so a single read fetches everything.
    static char buffer[65536];
    for (auto _ : state) {
        // Opening and closing are inside the loop on purpose, as the baseline stands for reaching
        // the file afresh on every query.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_IniPlainRead);

}  // namespace
