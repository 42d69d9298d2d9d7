// A stand-in application registered with the desktop through the XDG
// variables, so that a test sees what the desktop's association opens: a
// recording program writes its arguments, one "[argument]" line each, to a
// file the test waits for. The folder `root` gets share/ (the type globs and
// the .desktop files) and config/mimeapps.list; XDG_DATA_HOME,
// XDG_CONFIG_HOME, XDG_DATA_DIRS and XDG_CONFIG_DIRS point there while the
// object lives, so the machine's own associations stay out; the folder goes
// with the object.
//
//   DesktopHandler handler(home / "desktop");
//   handler.handle({"text/html", "x-scheme-handler/http"}, "%u");
//   ... the run time opens a page ...
//   EXPECT_EQ(handler.arguments(), "[file:///.../PAGE.HTM#FT0012]\n");
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

class DesktopHandler {
public:
    explicit DesktopHandler(const std::filesystem::path& root);
    ~DesktopHandler();
    DesktopHandler(const DesktopHandler&) = delete;
    DesktopHandler& operator=(const DesktopHandler&) = delete;

    // Registers the recorder as the default application of `types`; its
    // Exec line passes the document by `field_code` ("%f", "%u", or "" for
    // none). The HTML and plain-text globs are known from the start.
    void handle(const std::vector<std::string>& types, const std::string& field_code);

    // The arguments of the recorder's next run (waits up to 10 seconds for
    // it; "" when it did not run), then forgets them.
    std::string arguments();
    // True when the recorder has not run since the last arguments().
    bool idle() const;
    // Every run of the recorder so far, one line of "[argument]"s each, in
    // the order they ended; waits up to 10 seconds for `count` of them.
    std::vector<std::string> runs(size_t count) const;

private:
    std::filesystem::path root_, recorder_, output_, runs_;
    std::vector<std::string> saved_;
};

}  // namespace qvtest
