// The console of the first phase module: standard output for the lines and
// prompts it shows, standard error for the lines that explain a failure,
// standard input for the replies to the prompts. Tests put a scripted console
// in its place.
#include <cstdio>
#include <string>

#include "precompiler/frontend/frontend.h"

namespace ybrw::frontend {
namespace {

class StandardConsole final : public Console {
public:
    void line(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void failure(std::string_view text) override {
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    void prompt(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    // Reads one line; characters beyond `max` are read and dropped so that
    // they do not become the next reply.
    std::string reply(size_t max) override {
        std::string text;
        int c;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n')
            if (text.size() < max) text.push_back(static_cast<char>(c));
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    }
};

StandardConsole standard_console;
Console* current = &standard_console;

}  // namespace

Console& console() { return *current; }

Console* set_console(Console* replacement) {
    Console* before = current;
    current = replacement ? replacement : &standard_console;
    return before;
}

}  // namespace ybrw::frontend
