// Keeping cobc's products by a digest of everything they are made from.
#include "tests/support/cobc_programs.h"

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// A working folder larger than this is not read for a key: the run is not
// kept.
constexpr size_t kMostFolderFiles = 2000;
constexpr uintmax_t kMostFolderBytes = 64u << 20;

fs::path own_store() { return fs::path(QV_BUILD_DIR) / "cobc-programs"; }

// SHA-256 over length-prefixed fields, so that no two field lists give the
// same byte stream.
class Digest {
public:
    Digest() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) { EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr); }
    void add(const std::string& field) {
        const uint64_t size = field.size();
        EVP_DigestUpdate(ctx_.get(), &size, sizeof size);
        EVP_DigestUpdate(ctx_.get(), field.data(), field.size());
    }
    std::string hex() {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx_.get(), bytes, &length);
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < length; ++i) {
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 15];
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
};

// Programs and modules (and links to them) are no copy members.
bool is_object(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    return std::string(magic, sizeof magic) == "\x7f" "ELF";
}

// Every file of `folder` cobc may read as a copy member or source, by its
// path inside the folder and its bytes; object files (programs, modules)
// are left out. False when the folder is too large.
bool add_folder(Digest& digest, const fs::path& folder, const fs::path& leave_out) {
    std::error_code error;
    std::vector<fs::path> files;
    uintmax_t bytes = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path() == leave_out || is_object(it->path())) continue;
        if (files.size() == kMostFolderFiles || (bytes += it->file_size(error)) > kMostFolderBytes) return false;
        files.push_back(it->path());
    }
    if (error) return false;
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        digest.add(file.lexically_relative(folder).string());
        digest.add(read_file(file));
    }
    return true;
}

// The entries a library defines for programs to call (names that do not
// start with an underscore), which is all of it a linked program depends on.
std::string library_entries(const fs::path& library) {
    RunResult listed = run({"/usr/bin/nm", "-D", "--defined-only", "--format=posix", library.string()},
                           {{"LD_PRELOAD", "\x01"}}, library.parent_path());
    std::set<std::string> entries;
    std::istringstream lines(listed.out);
    for (std::string name, type, rest; lines >> name >> type && std::getline(lines, rest);)
        if (name[0] != '_' && std::isupper(static_cast<unsigned char>(type[0]))) entries.insert(name + " " + type);
    std::string text = std::to_string(listed.exit_code);
    for (const std::string& entry : entries) text += "\n" + entry;
    return text;
}

// A path as the key sees it: the same under either build's folder and in
// any test folder.
std::string key_path(std::string path, const fs::path& cwd) {
    for (const auto& [prefix, name] : {std::pair{std::string(QV_BUILD_DIR), "<build>"},
                                        std::pair{cwd.string(), "<dir>"}}) {
        if (path.compare(0, prefix.size() + 1, prefix + "/") == 0) return name + path.substr(prefix.size());
    }
    return path;
}

bool copy_over(const fs::path& from, const fs::path& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

}  // namespace

std::optional<KeptCompile> kept_compile(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                        const fs::path& cwd) {
    static const std::set<std::string> plain_options = {"-Wall",  "-debug", "-fstatic-call", "-fno-static-call",
                                                        "-fnotrunc", "-O",  "-O2",           "-free",
                                                        "-fixed"};
    Digest digest;
    std::error_code error;
    const fs::path cobc = argv.front();
    digest.add(cobc.string());
    digest.add(std::to_string(fs::file_size(cobc, error)));
    digest.add(std::to_string(fs::last_write_time(cobc, error).time_since_epoch().count()));
    std::string mode, output;
    std::vector<fs::path> copy_folders, library_folders, sources;
    std::vector<std::string> libraries;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        digest.add(key_path(arg, cwd));
        if (arg == "-o" || arg == "-I" || arg == "-L") {
            if (++i == argv.size()) return std::nullopt;
            digest.add(key_path(argv[i], cwd));
            if (arg == "-o") output = argv[i];
            else (arg == "-I" ? copy_folders : library_folders).push_back(cwd / argv[i]);
        } else if (arg == "-x" || arg == "-m") {
            mode = arg;
        } else if (arg.compare(0, 2, "-l") == 0 && arg.size() > 2) {
            libraries.push_back(arg.substr(2));
        } else if (arg[0] == '-') {
            if (!plain_options.count(arg)) return std::nullopt;
        } else {
            sources.push_back(cwd / arg);
            if (!fs::is_regular_file(sources.back(), error)) return std::nullopt;
            digest.add(read_file(sources.back()));
        }
    }
    if (mode.empty() || sources.empty()) return std::nullopt;
    if (output.empty()) output = sources.front().stem().string() + (mode == "-m" ? ".so" : "");
    const fs::path product = cwd / output;
    for (const std::string& variable : env)
        if (variable.compare(0, 3, "COB") == 0) digest.add(variable);
    for (const fs::path& folder : copy_folders)
        if (!add_folder(digest, folder, product)) return std::nullopt;
    if (!add_folder(digest, cwd, product)) return std::nullopt;
    for (const std::string& library : libraries) {
        digest.add(library);
        for (const fs::path& folder : library_folders) {
            const fs::path file = folder / ("lib" + library + ".so");
            if (fs::exists(file, error)) {
                digest.add(library_entries(file));
                break;
            }
        }
    }
    return KeptCompile{product, digest.hex()};
}

bool take_kept(const KeptCompile& compile) { return copy_over(own_store() / compile.key, compile.output); }

void keep(const KeptCompile& compile) {
    std::error_code error;
    fs::create_directories(own_store(), error);
    // Written under a name of this process first, so that a test reading the
    // store at the same time never takes half a program.
    const fs::path part = own_store() / (compile.key + ".part" + std::to_string(getpid()));
    if (copy_over(compile.output, part)) fs::rename(part, own_store() / compile.key, error);
    if (error) fs::remove(part, error);
}

}  // namespace qvtest
