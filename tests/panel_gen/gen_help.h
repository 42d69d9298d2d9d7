// The help a program names in its MAIN panel, asked for by the person: F1
// with a control focused, and the commands of the panel's own Help menu
// (Contents 9020, Index 9021, Search 9022, Using help 9024). The program
// never gets a help event; the window manager shows the help itself:
//
//   help topic  the panel that recorded the help event (GENP) and, for F1
//               on a control, its entry number as four digits ("0000" for
//               a menu command); language suffix "01"
//   HLP         WinHelp with <folder><MAIN>01.HLP and the event's command
//               (Contents 0x3, Index and Search 0xB, F1 0x105, Using help
//               0x4); no file: the help error box "WinHelp file ... not found."
//   CHM, CHC    HTML Help with <folder><MAIN>01.CHM::/GENP01.HTM (CHC
//               without the suffix), "#FT" and the number after ".HTM" when
//               there is one; command 1, Index 2, Search 3; no file: "HTML
//               Help file ... not found."
//   HTM         the page <folder>GENP01.HTM#FT<number> opened with the
//               desktop's application for HTML (its "#" fragment no part of
//               the file looked for); no file: "HTML file ... not found.";
//               no application: "HTML file ... could not be opened."
//   URL         the help location is an address, opened with the desktop's
//               application for it; none: "Help address ... could not be opened."
//   blanks, another type: nothing; three zero bytes: F1 records no help event.
//
// The type is upper-cased when read. The folder and the MAIN panel's name
// (the help files' base name) are drawn with bytes above 0x7F (UTF-8) and
// with blanks, and the files at times named in lower case (the help finds
// them and names the file found); the stand-in application registered with the desktop through
// the XDG variables gets the page by "%u", "%f", no field code, or is not
// registered. F1 takes the text typed into the focused field first, as
// with the keys' F1 (gen_keys.h).
//
// Included by gen_model.cpp inside its unnamed namespace, after gen_keys.h.
#pragma once

// The generated panel's name (gen_panels.cpp): the help topic's name.
constexpr const char* kHelpTopic = "GENP";
constexpr const char* kHelpSuffix = "01";

const std::string kNoHelpType(3, '\0');

// The type as the run time reads it.
std::string upper_type(std::string type) {
    for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return type;
}

std::string help_type_name(const std::string& type) {
    if (type == kNoHelpType) return "none";
    if (type == "   ") return "blank";
    return type;
}

// Drawn for some popups and Base panels run headless whose keys leave F1
// to the help, from the seed alone so that the other draws stay as they were.
void draw_help(Program& p, Sim& s, bool at_display) {
    if ((p.shape != Shape::popup && p.shape != Shape::main) || at_display || p.keys.drawn) return;
    Rng rng(p.seed * 0xA24BAED4963EE407ull + 17);
    if (!chance(rng, 60)) return;
    Help h;
    h.drawn = true;
    static const char* const kTypes[] = {"HLP", "HLP", "CHM", "CHM", "CHC", "HTM", "HTM", "HTM",
                                         "URL", "URL", "   ", "XYZ", ""};
    const std::string type = kTypes[pick(rng, static_cast<int>(std::size(kTypes)))];
    h.type = type.empty() ? kNoHelpType : type;
    if (h.type[0] >= 'A' && h.type != "XYZ" && chance(rng, 15))
        for (char& ch : h.type) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    h.main_name = chance(rng, 30) ? "H\xC3\x89LP" : "MAIN";
    static const char* const kFolders[] = {"help", "hj\xC3\xA4lp", "help files", "aide en ligne \xC3\xA9"};
    static const char* const kAddresses[] = {"http://help.invalid/guide/", "http://help.invalid/hj\xC3\xA4lp und mehr/"};
    const std::string upper = upper_type(h.type);
    const bool url = upper == "URL";
    h.folder = url ? kAddresses[pick(rng, 2)] : kFolders[pick(rng, 4)];
    // The files the requests look for: the MAIN panel's for WinHelp and
    // HTML Help, the topics' pages for the others.
    if (!url && chance(rng, 70)) {
        if (upper == "HLP") h.files = {h.main_name + kHelpSuffix + ".HLP"};
        else if (upper == "CHM" || upper == "CHC") h.files = {h.main_name + kHelpSuffix + ".CHM"};
        else h.files = {std::string(kHelpTopic) + kHelpSuffix + ".HTM", h.main_name + kHelpSuffix + ".HTM"};
    }
    static const int kHandlers[] = {0, 1, 1, 2, 3};
    h.handler = kHandlers[pick(rng, 5)];
    if (url && h.handler == 2) h.handler = 1;
    // Files named in lower case: the help finds them as Windows does and
    // opens the file found.
    if (chance(rng, 25))
        for (std::string& file : h.files)
            for (char& ch : file) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    p.help = s.help = h;
    p.log += "help: type [" + help_type_name(h.type) + "], MAIN panel " + h.main_name + ", " +
             (url ? "address " : "folder ") + h.folder + (h.files.empty() ? ", no file" : ", files " + h.files[0] + " ...") +
             ", application " + std::to_string(h.handler) + "\n";
}

// The panel's own Help menu.
struct HelpCommand {
    int16_t event;
    const char* name;
};
constexpr HelpCommand kHelpCommands[] = {{kEventHelpContents, "Contents"},
                                         {kEventHelpIndex, "Index"},
                                         {kEventHelpSearch, "Search"},
                                         {kEventHelpOnHelp, "Using help"}};

void build_help_menu(PanelBuilder& b, const Help& h) {
    if (!h.drawn) return;
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&Help"});
    for (const HelpCommand& command : kHelpCommands)
        b.add_menu({.level = 2, .event = command.event}, {std::string("&") + command.name});
}

// What the help request for `event` shows, for the help topic `topic`
// (a panel's name) and `number`, each a line of the checks
// (gen_help_desk.h): "J" a help call in the UI journal, "O" the arguments
// the desktop's application gets, "B" a text of the help error box; with
// "<folder>" for the help folder, and "<url>NAME" for the file URL of the
// folder's file NAME (up to a "#"). `outcome` names it for the table.
std::vector<std::string> help_request(const Help& h, int16_t event, const std::string& topic, int number,
                                      std::string& outcome) {
    const std::string type = upper_type(h.type);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    const int index = event - kEventHelpContents;  // 0 contents, 1 index, 2 search, 3 key, 4 help on help
    // The file looked for as the folder names it ("" when it is missing),
    // and the box when it is missing.
    auto on_disk = [&](const std::string& file) {
        auto same = [&](const std::string& made) {
            return made.size() == file.size() &&
                   std::equal(made.begin(), made.end(), file.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                   });
        };
        auto made = std::find_if(h.files.begin(), h.files.end(), same);
        if (made != h.files.end()) return *made;
        outcome = "file missing: box";
        return std::string();
    };
    auto not_found = [](const std::string& kind, const std::string& file) {
        return std::vector<std::string>{"B" + kind + "<folder>" + file + " not found."};
    };
    // The page or address opened with the desktop's application.
    auto opened = [&](std::vector<std::string> shown, const std::string& document, const std::string& refusal) {
        static const char* const kCodes[] = {"", "%u", "%f", "no field code"};
        outcome = h.handler ? std::string("page opened (") + kCodes[h.handler] + ")" : "no application: box";
        shown.push_back(h.handler ? "O[" + document + "]" : "B" + refusal);
        return shown;
    };
    if (type == "HLP") {
        static const char* const kCommands[] = {"0x3", "0xB", "0xB", "0x105", "0x4"};
        const std::string file = h.main_name + kHelpSuffix + ".HLP";
        const std::string found = on_disk(file);
        if (found.empty()) return not_found("WinHelp file ", file);
        outcome = "help called";
        return {"JWinHelp\t<folder>" + found + "\t" + kCommands[index]};
    }
    if (type == "CHM" || type == "CHC") {
        static const char* const kCommands[] = {"1", "2", "3", "1", "1"};
        const std::string file = h.main_name + kHelpSuffix + ".CHM";
        const std::string found = on_disk(file);
        if (found.empty()) return not_found("HTML Help file ", file);
        outcome = "help called";
        return {"JHtmlHelp\t" + std::string(kCommands[index]) + "\t<folder>" + found + "::/" + topic +
                (type == "CHM" ? kHelpSuffix : "") + ".HTM" + (number > 0 ? std::string("#FT") + digits : "")};
    }
    if (type == "HTM") {
        const std::string wanted = topic + kHelpSuffix + ".HTM";
        const std::string page = on_disk(wanted);
        if (page.empty()) return not_found("HTML file ", wanted);
        return opened({"Jdocument\thtmlfile\topen\t<folder>" + page + "#FT" + digits},
                      h.handler == 2 ? "<folder>" + page : "<url>" + page + "#FT" + digits,
                      "HTML file <folder>" + page + " could not be opened.");
    }
    if (type == "URL")
        return opened({"Jdocument\tHTTP\topen\t" + h.folder}, h.folder,
                      "Help address " + h.folder + " could not be opened.");
    outcome = "nothing";
    return {};
}

// The names the help request meets, for the table: bytes above 0x7F, blanks.
std::string help_names(const Help& h) {
    const std::string type = upper_type(h.type);
    const bool by_main = type == "HLP" || type == "CHM" || type == "CHC";
    const std::string names = h.folder + (by_main ? h.main_name : "");
    const bool utf8 = std::any_of(names.begin(), names.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    const bool blanks = h.folder.find(' ') != std::string::npos;
    return utf8 && blanks ? ", UTF-8 and blanks" : utf8 ? ", UTF-8" : blanks ? ", blanks" : "";
}

// The help request `event` for topic number `number`: what it shows joins
// the help shown so far, and the action's second row names the help type,
// what it showed and the names it met.
bool ask_help(Sim& s, Act& a, int16_t event, const std::string& topic, int number, const char* how) {
    std::string outcome;
    for (const std::string& line : help_request(s.help, event, topic, number, outcome)) s.help_shown.push_back(line);
    a.also = Row{"help " + help_type_name(s.help.type), outcome + help_names(s.help), how};
    return s.pending || !pending_fault(a.also);
}

void add_help_actions(std::vector<Candidate>& out, const Sim& s) {
    if (!s.help.drawn) return;
    // F1 with a control focused: the field typed in is read back first.
    if (s.focus >= 0)
        for (int weight = 0; weight < 4; ++weight) out.push_back([](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(s.focus)];
            const bool set = s.help.type != kNoHelpType;
            if (set && !help_key_reads_back(c)) return false;
            a.steps = "key F1\n";
            a.row = Row{c.name, "help", set ? "F1 (help type set)" : "F1 (no help type)"};
            if (!set) return true;
            return ask_help(s, a, kEventHelpKey, kHelpTopic, c.entry, "F1");
        });
    // A menu command: the edit typed in is read back first, as for every command.
    for (int weight = 0; weight < 2; ++weight) out.push_back([](Sim& s, Rng& rng, Act& a) {
        if (s.focus >= 0 && !help_key_reads_back(s.controls[static_cast<size_t>(s.focus)])) return false;
        const HelpCommand& command = kHelpCommands[pick(rng, static_cast<int>(std::size(kHelpCommands)))];
        a.steps = std::string("menu Help>") + command.name + "\n";
        a.row = Row{"panel", "popup", std::string("Help>") + command.name};
        // A Base panel's menu is the main window's: the MAIN panel records its commands.
        return ask_help(s, a, command.event, s.shape == Shape::main ? s.help.main_name : kHelpTopic, 0, "menu");
    });
}
