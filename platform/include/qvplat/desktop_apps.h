// The program the desktop opens a document with, found as the desktop's own
// opener finds it:
//
//  - the document's type: a URL's scheme gives "x-scheme-handler/<scheme>";
//    a file's name is matched against the shared-mime-info globs (highest
//    weight first, then the longest pattern; case matters only for patterns
//    marked "cs"); a file no glob matches is "text/plain" when its first
//    bytes hold no NUL;
//  - the application: the type's entry under [Default Applications], then
//    [Added Associations], of the mimeapps.list files (user's configuration
//    first, then the system's, then the data folders'), then the
//    applications' mimeinfo.cache and their own MimeType= lines; when none
//    is found for the type, its parent types (mime/subclasses) are tried;
//  - the command: the application's Exec= line, unquoted by the desktop
//    entry rules, with %f, %F, %u and %U replaced by the document (appended
//    when the line names none of them), %% by "%", and the other field
//    codes dropped; a document given as a file URL ("file:///a%20b.htm#x")
//    has the type of its local file, and %f and %F get that file's path.
//
// The folders follow the XDG base directory variables (XDG_DATA_HOME,
// XDG_DATA_DIRS, XDG_CONFIG_HOME, XDG_CONFIG_DIRS) with their defaults.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvplat {

struct DesktopApplication {
    std::string mime_type;             // the type the document was found to have
    std::string desktop_id;            // e.g. "org.example.Viewer.desktop"
    std::vector<std::string> command;  // the program and its arguments, the document filled in
};

// The application that opens `document` (a file path or a URL), or nullopt
// when the desktop has none for it.
std::optional<DesktopApplication> desktop_application_for(const std::string& document);

// The file URL of an absolute path, every byte but letters, digits, "/",
// "-", ".", "_" and "~" written as %XX, and "#" and the fragment after it
// when one is given.
std::string file_url(const std::string& path, const std::string& fragment = "");

// The document's type as the desktop sees it ("" when it has none).
std::string desktop_mime_type(const std::string& document);

}  // namespace qvplat
