// The registry store: one SQLite database per $QV_HOME (registry.db).
//
// Schema: reg_keys holds the tree (the predefined roots have no parent: the
// first four the fixed ids 1 to 4, HKEY_CURRENT_CONFIG the id its row got,
// since a store made before it was a root may hold a key with id 5; names
// compare without regard to ASCII case, as registry names do), reg_values
// the typed values of a key. Deleting a key removes its subtree and values
// through ON DELETE CASCADE, in one statement.
// Every statement is prepared once per connection and bound with parameters:
// no name or value ever becomes part of SQL text.
//
// An open key handle names a key row by id. When another process deletes the
// key, the row is gone and every call on the handle answers ERROR_KEY_DELETED.
#include "qvplat/registry.h"

#include "qvplat/environment.h"
#include "qvplat/handles.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using win::DWORD;

// Ids in reg_keys start at 1 with the fixed roots and SQLite numbers later rows upward from the
// highest, so 0 can stand for "no key". It also lets resolve() use the result of root_id()
// directly as a condition.
constexpr int64_t kNoKey = 0;

// What a registry handle refers to: just a row id, with no tie to a Store or to the row itself.
// The row can disappear while the handle is open, which is why resolve() looks it up again on each
// use.
class KeyObject : public qvplat::HandleObject {
public:
    explicit KeyObject(int64_t id) : id(id) {}
    const char* kind() const override { return "registry key"; }
    int64_t id;
};

class Statement {
public:
    Statement() = default;
    // Copying is disabled because two objects holding the same sqlite3_stmt would finalize it
    // twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // sqlite3_finalize accepts null, so a Statement that was never prepared, as after an open()
    // that failed early, is destroyed without a special case.
    ~Statement() { sqlite3_finalize(stmt_); }

    bool prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK; }
    // Resets the statement and returns it ready for new bindings.
    sqlite3_stmt* get() {
        // sqlite3_reset keeps the old bindings, so they are cleared separately. The methods bind
        // text and blobs with SQLITE_STATIC, which makes SQLite keep the caller's pointer instead
        // of a copy; clearing drops pointers left from the previous call.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return stmt_;
    }
    // Ends the execution once the result has been read. A SELECT left standing on its row would
    // keep its read transaction open on the shared connection.
    void finish() { sqlite3_reset(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// One connection with its prepared statements.
class Store {
public:
    explicit Store(const std::string& path) : path_(path) {}
    ~Store() { close(); }

    const std::string& path() const { return path_; }
    int64_t config_root() const { return config_root_; }

    bool open() {
        std::error_code ec;
        // The error code is dropped on purpose: if the folder is still missing, the open below
        // fails and reports it.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so two threads must
        // not use a Store at once. The registry calls ensure this by holding g_mutex.
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return false;
        // Set before the first statement runs, so that a lock held by another process is waited
        // for, up to 10000 ms, instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 10000);
        // SQLite keeps foreign_keys per connection, not in the database file, and ignores a change
        // to it inside a transaction. It therefore runs at each open and before BEGIN; without it
        // the ON DELETE CASCADE clauses would have no effect.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "PRAGMA foreign_keys=ON;"
            "CREATE TABLE IF NOT EXISTS reg_keys("
            " id INTEGER PRIMARY KEY,"
            " parent INTEGER REFERENCES reg_keys(id) ON DELETE CASCADE,"
            " name TEXT NOT NULL COLLATE NOCASE,"
            " key_class TEXT NOT NULL DEFAULT '',"
            " UNIQUE(parent, name));"
            "CREATE TABLE IF NOT EXISTS reg_values("
            " key_id INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,"
            " name TEXT NOT NULL COLLATE NOCASE,"
            " type INTEGER NOT NULL,"
            " data BLOB NOT NULL,"
            " PRIMARY KEY(key_id, name)) WITHOUT ROWID;";
        // The roots in one write transaction, so that two processes opening a
        // new store at once make one HKEY_CURRENT_CONFIG row.
        const char* roots =
            "BEGIN IMMEDIATE;"
            "INSERT OR IGNORE INTO reg_keys(id, parent, name) VALUES"
            " (1, NULL, 'HKEY_CLASSES_ROOT'), (2, NULL, 'HKEY_CURRENT_USER'),"
            " (3, NULL, 'HKEY_LOCAL_MACHINE'), (4, NULL, 'HKEY_USERS');"
            "INSERT INTO reg_keys(parent, name) SELECT NULL, 'HKEY_CURRENT_CONFIG' WHERE NOT EXISTS"
            " (SELECT 1 FROM reg_keys WHERE parent IS NULL AND name = 'HKEY_CURRENT_CONFIG');"
            "COMMIT;";
        // Tables come first, then the roots that go into them. On a later open the fixed ids 1 to
        // 4 already exist and OR IGNORE skips them. HKEY_CURRENT_CONFIG needs the NOT EXISTS test
        // instead, because SQL treats NULL parents as distinct and UNIQUE(parent, name) would
        // accept a second such row.
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, roots, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (!read_config_root()) return false;
        // Preparing checks the SQL against the schema, so this has to follow the table creation.
        // The chain stops at the first failure; the caller then discards the Store, whose
        // destructor closes the connection.
        return find_child_.prepare(db_, "SELECT id FROM reg_keys WHERE parent = ?1 AND name = ?2") &&
               add_child_.prepare(db_, "INSERT INTO reg_keys(parent, name, key_class) VALUES(?1, ?2, ?3)") &&
               key_exists_.prepare(db_, "SELECT 1 FROM reg_keys WHERE id = ?1") &&
               get_value_.prepare(db_, "SELECT type, data FROM reg_values WHERE key_id = ?1 AND name = ?2") &&
               set_value_.prepare(db_,
                                  "INSERT INTO reg_values(key_id, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                                  " ON CONFLICT(key_id, name) DO UPDATE SET type = excluded.type,"
                                  " data = excluded.data") &&
               delete_value_.prepare(db_, "DELETE FROM reg_values WHERE key_id = ?1 AND name = ?2") &&
               delete_key_.prepare(db_, "DELETE FROM reg_keys WHERE id = ?1 AND parent IS NOT NULL") &&
               begin_.prepare(db_, "BEGIN IMMEDIATE") && commit_.prepare(db_, "COMMIT") &&
               rollback_.prepare(db_, "ROLLBACK");
    }

    void close() {
        // The test is on the pointer and not on whether open() succeeded, because a failed
        // sqlite3_open_v2 usually still returns a connection that has to be closed.
        if (!db_) return;
        // Statements are finalized by their destructors before the handle
        // closes; sqlite3_close_v2 defers the close until then.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    bool key_exists(int64_t id) {
        sqlite3_stmt* s = key_exists_.get();
        sqlite3_bind_int64(s, 1, id);
        bool found = sqlite3_step(s) == SQLITE_ROW;
        key_exists_.finish();
        return found;
    }

    // The child key id, kNoKey when absent, nullopt on an I/O error.
    std::optional<int64_t> find_child(int64_t parent, std::string_view name) {
        // The name column is declared COLLATE NOCASE, so the comparison in this statement finds a
        // key stored as Software when asked for SOFTWARE.
        sqlite3_stmt* s = find_child_.get();
        sqlite3_bind_int64(s, 1, parent);
        sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        std::optional<int64_t> id;
        // The column must be read before finish(), since the reset ends the row. Keeping "no row"
        // (kNoKey) apart from an error (nullopt) matters to RegCreateKeyExA, which inserts a key
        // only in the first case.
        if (rc == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
        else if (rc == SQLITE_DONE) id = kNoKey;
        find_child_.finish();
        return id;
    }

    std::optional<int64_t> add_child(int64_t parent, std::string_view name, std::string_view key_class) {
        sqlite3_stmt* s = add_child_.get();
        sqlite3_bind_int64(s, 1, parent);
        sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, key_class.data(), static_cast<int>(key_class.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        add_child_.finish();
        if (rc != SQLITE_DONE) return std::nullopt;
        // The row id belongs to the latest insert on this connection, so it is this key's id only
        // because no other thread can insert while g_mutex is held.
        return sqlite3_last_insert_rowid(db_);
    }

    // Reads a value: 0, ERROR_FILE_NOT_FOUND or ERROR_REGISTRY_IO_FAILED.
    int32_t get_value(int64_t key, std::string_view name, uint32_t* type, std::vector<unsigned char>* data) {
        sqlite3_stmt* s = get_value_.get();
        sqlite3_bind_int64(s, 1, key);
        sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        // Starts as the failure code, so a step result other than a row or a clean end, such as a
        // lock that outlasted the busy timeout, is reported as an I/O error and not as a missing
        // value.
        int32_t result = win::ERROR_REGISTRY_IO_FAILED;
        if (rc == SQLITE_ROW) {
            *type = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
            // SQLite owns this memory and may release it at the reset, so the bytes are copied
            // into data before finish() is called.
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
            int n = sqlite3_column_bytes(s, 1);
            data->assign(bytes, bytes + n);
            result = 0;
        } else if (rc == SQLITE_DONE) {
            result = static_cast<int32_t>(win::ERROR_FILE_NOT_FOUND);
        }
        get_value_.finish();
        return result;
    }

    bool set_value(int64_t key, std::string_view name, uint32_t type, const unsigned char* data, uint32_t length) {
        sqlite3_stmt* s = set_value_.get();
        sqlite3_bind_int64(s, 1, key);
        sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        // Bound as 64 bits so that a type above 0x7FFFFFFF keeps its value: 0x80000001 is stored
        // as 2147483649 and get_value() casts it back unchanged.
        sqlite3_bind_int64(s, 3, type);
        // Binding a null pointer would store SQL NULL, which the NOT NULL data column rejects. A
        // zero-length blob keeps an empty value valid.
        if (length) sqlite3_bind_blob(s, 4, data, static_cast<int>(length), SQLITE_STATIC);
        else sqlite3_bind_zeroblob(s, 4, 0);
        int rc = sqlite3_step(s);
        set_value_.finish();
        return rc == SQLITE_DONE;
    }

    // Number of rows deleted, or -1 on an I/O error.
    int delete_value(int64_t key, std::string_view name) {
        sqlite3_stmt* s = delete_value_.get();
        sqlite3_bind_int64(s, 1, key);
        sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        delete_value_.finish();
        // The primary key (key_id, name) allows one row per name, so a successful delete gives 0
        // or 1. RegDeleteValueA turns 0 into ERROR_FILE_NOT_FOUND.
        return rc == SQLITE_DONE ? sqlite3_changes(db_) : -1;
    }

    // True means that the statement ran, not that a row went: the SQL skips rows without a parent,
    // so a root id deletes nothing and still returns true.
    bool delete_key(int64_t id) {
        sqlite3_stmt* s = delete_key_.get();
        sqlite3_bind_int64(s, 1, id);
        int rc = sqlite3_step(s);
        delete_key_.finish();
        return rc == SQLITE_DONE;
    }

    bool begin() { return step_once(begin_); }
    bool commit() { return step_once(commit_); }
    void rollback() { step_once(rollback_); }

private:
    bool read_config_root() {
        // A local Statement, since the id is needed once per open; it is finalized on return. If
        // no row is found, config_root_ stays kNoKey and open() fails.
        Statement find;
        if (!find.prepare(db_, "SELECT id FROM reg_keys WHERE parent IS NULL AND name = 'HKEY_CURRENT_CONFIG'"))
            return false;
        sqlite3_stmt* row = find.get();
        if (sqlite3_step(row) == SQLITE_ROW) config_root_ = sqlite3_column_int64(row, 0);
        find.finish();
        return config_root_ != kNoKey;
    }
    static bool step_once(Statement& st) {
        // BEGIN, COMMIT and ROLLBACK return no rows, so SQLITE_DONE is their one success result.
        int rc = sqlite3_step(st.get());
        st.finish();
        return rc == SQLITE_DONE;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    int64_t config_root_ = kNoKey;
    Statement find_child_, add_child_, key_exists_, get_value_, set_value_, delete_value_, delete_key_, begin_,
        commit_, rollback_;
};

// Guards g_store and the connection and statements inside it. A registry call holds it from
// store() to its last database step, so that a transaction begun by one thread takes in no
// statements of another.
std::mutex g_mutex;
std::unique_ptr<Store> g_store;

// The database path for the current $QV_HOME. The home is resolved again
// only when the variable changes, so that a lookup costs no file-system call.
std::string database_path() {
    thread_local std::optional<std::string> seen_home;
    thread_local std::string path;
    std::optional<std::string> home = qvplat::get_env("QV_HOME");
    // The empty path marks the first call on this thread. Comparing homes alone would not do,
    // because an unset QV_HOME equals the initial empty seen_home and the path would never be
    // built.
    if (path.empty() || home != seen_home) {
        seen_home = home;
        path = (qvplat::home_dir() / "registry.db").string();
    }
    return path;
}

// The store of the current $QV_HOME, opened on first use; null when the
// database cannot be opened. Called with g_mutex held.
Store* store() {
    std::string path = database_path();
    if (g_store && g_store->path() == path) return g_store.get();
    // The old store is closed before the new one is tried. If open() fails, g_store stays null and
    // the next call tries again.
    g_store.reset();
    auto fresh = std::make_unique<Store>(path);
    if (!fresh->open()) return nullptr;
    g_store = std::move(fresh);
    return g_store.get();
}

int64_t root_id(const Store& st, uint32_t key) {
    switch (key) {
        case win::HKEY_CLASSES_ROOT: return 1;
        case win::HKEY_CURRENT_USER: return 2;
        case win::HKEY_LOCAL_MACHINE: return 3;
        case win::HKEY_USERS: return 4;
        case win::HKEY_CURRENT_CONFIG: return st.config_root();
        default: return kNoKey;
    }
}

// Must name the same keys as root_id(). It is separate because it needs no Store, which lets
// RegCloseKey answer without opening the database.
bool predefined(uint32_t key) {
    return key == win::HKEY_CLASSES_ROOT || key == win::HKEY_CURRENT_USER || key == win::HKEY_LOCAL_MACHINE ||
           key == win::HKEY_USERS || key == win::HKEY_CURRENT_CONFIG;
}

// The key row a handle names: 0 with the id, or ERROR_INVALID_HANDLE /
// ERROR_KEY_DELETED.
int32_t resolve(Store& st, uint32_t key, int64_t* id) {
    // Predefined keys are tested first, as they are constants and not entries of the handle table.
    // They need no existence check, since delete_key() refuses rows without a parent.
    if (int64_t root = root_id(st, key)) {
        *id = root;
        return 0;
    }
    auto object = qvplat::HandleTable::global().find<KeyObject>(key);
    if (!object) return static_cast<int32_t>(win::ERROR_INVALID_HANDLE);
    if (!st.key_exists(object->id)) return win::ERROR_KEY_DELETED;
    *id = object->id;
    return 0;
}

// Splits a subkey path at its backslashes. A trailing backslash is allowed;
// an empty component elsewhere gives ERROR_BAD_PATHNAME and a component
// longer than 255 characters ERROR_INVALID_PARAMETER.
int32_t split_path(const char* subkey, std::vector<std::string_view>* parts) {
    // A null or empty path succeeds with no parts, which makes the open and create calls work on
    // the given key itself.
    if (!subkey) return 0;
    // The parts are views into subkey and not copies, so the caller's string must outlive them.
    std::string_view path(subkey);
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    if (path.empty()) return 0;
    size_t start = 0;
    while (true) {
        size_t end = path.find('\\', start);
        // For Software\App the first pass finds the backslash at 8, takes Software and sets start
        // to 9. The second finds none, takes App and returns.
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return static_cast<int32_t>(win::ERROR_BAD_PATHNAME);
        if (part.size() > qvplat::kRegMaxNameLength) return static_cast<int32_t>(win::ERROR_INVALID_PARAMETER);
        parts->push_back(part);
        if (end == std::string_view::npos) return 0;
        start = end + 1;
    }
}

// The default (unnamed) value is the empty name; a null name stands for it.
std::string_view value_name(const char* name) { return std::string_view(name ? name : ""); }

// A result of 0 means that no handle could be made; callers report it as ERROR_NOT_ENOUGH_MEMORY.
uint32_t issue_handle(int64_t id) {
    return qvplat::HandleTable::global().insert(std::make_shared<KeyObject>(id));
}

}  // namespace

namespace win {

// Walks the path one component at a time, each lookup starting from the id found before. The two
// unnamed parameters are ignored, and result is written only on success.
int32_t RegOpenKeyExA(uint32_t key, const char* subkey, uint32_t, uint32_t, uint32_t* result) {
    if (!result) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    if (int32_t rc = resolve(*st, key, &id)) return rc;
    std::vector<std::string_view> parts;
    if (int32_t rc = split_path(subkey, &parts)) return rc;
    for (std::string_view part : parts) {
        auto child = st->find_child(id, part);
        if (!child) return ERROR_REGISTRY_IO_FAILED;
        if (*child == kNoKey) return static_cast<int32_t>(ERROR_FILE_NOT_FOUND);
        id = *child;
    }
    uint32_t handle = issue_handle(id);
    if (!handle) return static_cast<int32_t>(ERROR_NOT_ENOUGH_MEMORY);
    *result = handle;
    return 0;
}

int32_t RegCreateKeyExA(uint32_t key, const char* subkey, uint32_t reserved, const char* key_class, uint32_t,
                        uint32_t, const void*, uint32_t* result, uint32_t* disposition) {
    if (!result || reserved != 0) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    std::vector<std::string_view> parts;
    if (int32_t rc = split_path(subkey, &parts)) return rc;
    // BEGIN IMMEDIATE takes the write lock before the first lookup. Otherwise another process
    // could add the same key between find_child() and add_child(), and the insert would break the
    // UNIQUE rule. From here on, a failure has to roll back, or the shared connection would stay
    // in the transaction and the next begin() would fail.
    if (!st->begin()) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    if (int32_t rc = resolve(*st, key, &id)) {
        st->rollback();
        return rc;
    }
    bool created = false;
    for (std::string_view part : parts) {
        auto child = st->find_child(id, part);
        if (child && *child == kNoKey) {
            // The class goes to each key this call adds, including missing ones in the middle of
            // the path; existing keys keep theirs. With A present, A\B\C adds B and C and reports
            // REG_CREATED_NEW_KEY.
            child = st->add_child(id, part, key_class ? key_class : "");
            created = true;
        }
        if (!child) {
            st->rollback();
            return ERROR_REGISTRY_IO_FAILED;
        }
        id = *child;
    }
    if (!st->commit()) {
        st->rollback();
        return ERROR_REGISTRY_IO_FAILED;
    }
    uint32_t handle = issue_handle(id);
    if (!handle) return static_cast<int32_t>(ERROR_NOT_ENOUGH_MEMORY);
    *result = handle;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return 0;
}

int32_t RegQueryValueExA(uint32_t key, const char* name, const void*, uint32_t* type, unsigned char* data,
                         uint32_t* length) {
    if (data && !length) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    if (int32_t rc = resolve(*st, key, &id)) return rc;
    uint32_t stored_type = REG_NONE;
    // Kept per thread so that repeated queries reuse the buffer's capacity; get_value() replaces
    // the contents.
    thread_local std::vector<unsigned char> bytes;
    if (int32_t rc = st->get_value(id, value_name(name), &stored_type, &bytes)) return rc;
    if (type) *type = stored_type;
    auto size = static_cast<uint32_t>(bytes.size());
    int32_t rc = 0;
    if (data) {
        // A short buffer receives no bytes at all, but type and length are still set. With a
        // 10-byte value and *length 4, the call returns ERROR_MORE_DATA and sets *length to 10. A
        // null data with a length pointer asks for the size and returns 0.
        if (*length < size) rc = static_cast<int32_t>(ERROR_MORE_DATA);
        else if (size) std::memcpy(data, bytes.data(), size);
    }
    if (length) *length = size;
    return rc;
}

int32_t RegSetValueExA(uint32_t key, const char* name, uint32_t reserved, uint32_t type, const unsigned char* data,
                       uint32_t length) {
    // Null data is accepted with length 0 and stores an empty value.
    if (reserved != 0 || (!data && length)) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::string_view vname = value_name(name);
    if (vname.size() > 16383) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    if (int32_t rc = resolve(*st, key, &id)) return rc;
    return st->set_value(id, vname, type, data, length) ? 0 : ERROR_REGISTRY_IO_FAILED;
}

int32_t RegDeleteValueA(uint32_t key, const char* name) {
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    if (int32_t rc = resolve(*st, key, &id)) return rc;
    int n = st->delete_value(id, value_name(name));
    if (n < 0) return ERROR_REGISTRY_IO_FAILED;
    return n == 0 ? static_cast<int32_t>(ERROR_FILE_NOT_FOUND) : 0;
}

int32_t RegCloseKey(uint32_t key) {
    // Closing a predefined key succeeds and does nothing, so callers need not tell these keys from
    // opened ones.
    if (predefined(key)) return 0;
    if (!qvplat::HandleTable::global().find<KeyObject>(key)) return static_cast<int32_t>(ERROR_INVALID_HANDLE);
    qvplat::HandleTable::global().erase(key);
    return 0;
}

int32_t SHDeleteKeyA(uint32_t key, const char* subkey) {
    if (!subkey || !*subkey) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::vector<std::string_view> parts;
    if (int32_t rc = split_path(subkey, &parts)) return rc;
    // A subkey of a single backslash passes the first check but splits into no parts. Without this
    // test the walk would end at the caller's own key and delete that.
    if (parts.empty()) return static_cast<int32_t>(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    Store* st = store();
    if (!st) return ERROR_REGISTRY_IO_FAILED;
    if (!st->begin()) return ERROR_REGISTRY_IO_FAILED;
    int64_t id;
    int32_t rc = resolve(*st, key, &id);
    // The loop runs only while rc is 0, so id is not read when resolve() failed. All errors from
    // here on lead to the one rollback below.
    for (size_t i = 0; rc == 0 && i < parts.size(); ++i) {
        auto child = st->find_child(id, parts[i]);
        if (!child) rc = ERROR_REGISTRY_IO_FAILED;
        else if (*child == kNoKey) rc = static_cast<int32_t>(ERROR_FILE_NOT_FOUND);
        else id = *child;
    }
    if (rc == 0 && !st->delete_key(id)) rc = ERROR_REGISTRY_IO_FAILED;
    if (rc == 0 && !st->commit()) rc = ERROR_REGISTRY_IO_FAILED;
    if (rc != 0) st->rollback();
    return rc;
}

}  // namespace win

namespace qvplat {

// Closes the connection; the next registry call opens it again through store(). Open key handles
// stay in the handle table, since they hold a row id and no pointer to the Store.
void registry_reset() {
    std::lock_guard lock(g_mutex);
    g_store.reset();
}

}  // namespace qvplat
