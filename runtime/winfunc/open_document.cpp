// Function 1008 of the Windows function service: open a document with the
// command its class and verb name. The headless system has no viewers: the
// request is journalled ("document" lines of the user-interface journal)
// and nothing is run, so a document name never reaches a shell.
#include <string>

#include "qvplat/ui_journal.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

std::string blank_padded(std::span<unsigned char> area) {
    std::string text(area.begin(), area.end());
    size_t end = text.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string nul_ended(std::span<unsigned char> area) {
    std::string text(area.begin(), area.end());
    return text.substr(0, text.find('\0'));
}

}  // namespace

Ending open_document_function(ApiControlBlock& block, const FunctionItems& items) {
    std::string document_class = blank_padded(items.area(3, 100));
    std::string verb = blank_padded(items.area(4, 20));
    std::string document = nul_ended(items.area(5, 1024));
    qvplat::journal_ui("document", {document_class, verb, document});
    block.return_code.set(0);
    block.status.set(0);
    block.message.fill('\0');
    return Ending::Own;
}

}  // namespace qv::winfunc
