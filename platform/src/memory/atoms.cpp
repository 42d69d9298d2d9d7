// Global atoms shared by the processes of one $QV_HOME: a table in
// $QV_HOME/atoms.db (WAL, busy timeout, prepared statements only). Each add
// counts a reference; a delete drops one and removes the atom at zero.
#include "qvplat/environment.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace win;

// Turns names into 16-bit numbers and back. "#n" names are settled by integer_atom() without
// touching the table; other names take g_mutex, get the connection from database() and go through
// run(). Add and delete put their read and the write that depends on it into one immediate
// transaction, because other processes use the same table, while find is a single read. Results
// are plain numbers, with the reason for a failure left in the last error.
constexpr ATOM kFirstStringAtom = 0xC000;

// Owns one connection. The path is kept beside it so that database() can tell when the home
// directory has changed.
struct Db {
    sqlite3* db = nullptr;
    std::string path;
    ~Db() {
        if (db) sqlite3_close_v2(db);
    }
};

std::mutex g_mutex;
std::unique_ptr<Db> g_db;

sqlite3* database() {
    // The path is worked out again on each call, so a changed home directory closes the old
    // connection and opens the new file. The caller must hold g_mutex, as g_db is replaced here.
    std::string path = (qvplat::home_dir() / "atoms.db").string();
    if (g_db && g_db->path == path) return g_db->db;
    g_db.reset(new Db{nullptr, path});
    if (sqlite3_open_v2(path.c_str(), &g_db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return nullptr;
    // Set before the first statement, so that the schema setup too waits up to ten seconds for
    // another process's lock.
    sqlite3_busy_timeout(g_db->db, 10000);
    // NOCASE covers both the UNIQUE rule and the lookups by name: "Foo" and "FOO" share one atom,
    // though only ASCII letters are folded.
    if (sqlite3_exec(g_db->db,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE IF NOT EXISTS atoms(atom INTEGER PRIMARY KEY,"
                     " name TEXT NOT NULL UNIQUE COLLATE NOCASE, refs INTEGER NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    return g_db->db;
}

// Runs one statement with the bindings `bind` sets; returns the first column
// of the first row, nothing when there is none, -1 on an error.
template <typename Bind>
std::optional<int64_t> run(sqlite3* db, const char* sql, Bind&& bind) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return -1;
    bind(s);
    std::optional<int64_t> value;
    // One step is enough: a write that returns no rows completes in it, and the queries need just
    // their first row.
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
    else if (rc != SQLITE_DONE) value = -1;
    sqlite3_finalize(s);
    return value;
}

// "#123" names the integer atom 123.
std::optional<ATOM> integer_atom(const char* name) {
    // Three outcomes: nothing for a name without '#', 0 for a malformed or out-of-range number,
    // otherwise the atom.
    if (name[0] != '#') return std::nullopt;
    char* end = nullptr;
    long n = std::strtol(name + 1, &end, 10);
    // "#49151" is the highest accepted; "#49152", "#12x" and a bare "#" all give 0.
    if (*end || n < 1 || n >= kFirstStringAtom) return ATOM{0};
    return static_cast<ATOM>(n);
}

ATOM fail(DWORD code) {
    SetLastError(code);
    return 0;
}

}  // namespace

namespace win {

ATOM GlobalAddAtomA(const char* name) {
    if (!name || !*name || std::strlen(name) > 255) return fail(ERROR_INVALID_PARAMETER);
    if (auto n = integer_atom(name)) return *n ? *n : fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    sqlite3* db = database();
    if (!db) return fail(ERROR_NOT_ENOUGH_MEMORY);
    // SQLITE_STATIC leaves the text uncopied, which holds because run() finalizes the statement
    // before `name` can go away.
    auto text = [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC); };
    // IMMEDIATE takes the write lock before the lookup, so two processes adding the same new name
    // cannot both find it absent.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(ERROR_NOT_ENOUGH_MEMORY);
    std::optional<int64_t> atom = run(db, "SELECT atom FROM atoms WHERE name = ?1", text);
    if (atom && *atom > 0) {
        run(db, "UPDATE atoms SET refs = refs + 1 WHERE atom = ?1", [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, *atom); });
    } else {
        // The lowest free string atom.
        atom = run(db,
                   "SELECT MIN(a) FROM (SELECT 49152 AS a UNION ALL SELECT atom + 1 FROM atoms)"
                   " WHERE a <= 65535 AND a NOT IN (SELECT atom FROM atoms)",
                   [](sqlite3_stmt*) {});
        // With 49152, 49153 and 49155 in use, the query above yields 49154. When no number is
        // left, MIN still returns a row holding NULL, which reads as 0 and fails here.
        if (!atom || *atom <= 0 ||
            run(db, "INSERT INTO atoms(atom, name, refs) VALUES(?2, ?1, 1)",
                [&](sqlite3_stmt* s) {
                    text(s);
                    sqlite3_bind_int64(s, 2, *atom);
                }) == std::optional<int64_t>(-1)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(ERROR_NOT_ENOUGH_MEMORY);
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection
        // would then be refused.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return static_cast<ATOM>(*atom);
}

// Looks a name up without counting a reference, so the atom found lasts only as long as the
// references others hold.
ATOM GlobalFindAtomA(const char* name) {
    if (!name || !*name) return fail(ERROR_INVALID_PARAMETER);
    if (auto n = integer_atom(name)) return *n ? *n : fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    sqlite3* db = database();
    if (!db) return fail(ERROR_NOT_ENOUGH_MEMORY);
    auto atom = run(db, "SELECT atom FROM atoms WHERE name = ?1",
                    [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC); });
    if (!atom || *atom <= 0) return fail(ERROR_FILE_NOT_FOUND);
    return static_cast<ATOM>(*atom);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    // Integer atoms have no row and no count, so deleting one succeeds with nothing to do. Atom 0
    // also returns 0, but sets the last error.
    if (atom < kFirstStringAtom) return atom == 0 ? fail(ERROR_INVALID_HANDLE) : 0;
    std::lock_guard lock(g_mutex);
    sqlite3* db = database();
    if (!db) return atom;
    auto bind = [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, atom); };
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    auto refs = run(db, "SELECT refs FROM atoms WHERE atom = ?1", bind);
    if (!refs || *refs <= 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        SetLastError(ERROR_INVALID_HANDLE);
        return atom;
    }
    // A count of 2 becomes 1 and the row stays; a count of 1 removes the row, which frees the
    // number for a later add.
    run(db, *refs > 1 ? "UPDATE atoms SET refs = refs - 1 WHERE atom = ?1" : "DELETE FROM atoms WHERE atom = ?1", bind);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return 0;
}

}  // namespace win

namespace qvplat {

// Closes the connection but leaves the rows in the file; the next call that needs the table opens
// it again.
void atoms_reset() {
    std::lock_guard lock(g_mutex);
    g_db.reset();
}

}  // namespace qvplat
