// Text beyond ASCII typed by the scripted user, as a keyboard layout or an
// input method hands it over, into each text kind: what the control holds is
// its UTF-8, every character whole (Backspace, Delete, the arrows and the
// limit never split one).
#include "bars_fixture.h"
#include "qvplat/clipboard.h"
#include "qvplat/memory.h"
#include "qvplat/scripted_user.h"

#include <cstring>

namespace qvtest::bars {
namespace {

using namespace win;

const std::string kTyped = "Gr\u00fc\u00dfe caf\u00e9 \u20ac\u540d\u524d";

struct Kind {
    const char* name;
    const char* cls;
    DWORD style;
};
const Kind kKinds[] = {
    {"edit", "Edit", ES_AUTOHSCROLL},
    {"multi-line edit", "Edit", ES_MULTILINE | ES_WANTRETURN},
    {"drop-down combo box", "ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {"simple combo box", "ComboBox", CBS_SIMPLE | CBS_AUTOHSCROLL},
};

std::string text_of(HWND h) {
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

TEST_F(BarsTest, TextBeyondAsciiReachesEveryTextKindWhole) {
    struct Steps {
        const char* why;
        std::string script;
        std::string text;
    };
    const Steps steps[] = {
        {"typed", "text \"" + kTyped + "\"\n", kTyped},
        {"Backspace takes the last character whole", "text \"" + kTyped + "\"\nkey Backspace\nkey Backspace\n",
         "Gr\u00fc\u00dfe caf\u00e9 \u20ac"},
        {"Left steps over a character, Delete takes one whole",
         "text \"\u00fc\u00df\u540d\"\nkey Left\nkey Left\nkey Delete\ntext \"e\"\n", "\u00fce\u540d"},
        {"Home, then typed before", "text \"\u00e9\"\nkey Home\ntext \"\u540d\"\n", "\u540d\u00e9"},
    };
    for (const Kind& k : kKinds) {
        for (const Steps& s : steps) {
            SCOPED_TRACE(std::string(k.name) + ": " + s.why);
            HWND p = panel();
            HWND field = child(k.cls, WS_TABSTOP | k.style, 10, 10, 200, 120, p, 101);
            SetFocus(field);
            qvplat::reset_scripted_user();
            run_script(s.script);
            EXPECT_EQ(text_of(field), s.text);
            DestroyWindow(p);
        }
    }
}

// A combo box with a case style changes the case of what is typed into its
// edit, letters beyond ASCII whole, as an edit of the matching style does.
TEST_F(BarsTest, ACaseStyledComboBoxChangesTheCaseOfWhatIsTyped) {
    struct Case {
        const char* name;
        const char* cls;
        DWORD style;
        const char* shown;
    };
    const char* const upper = "GR\u00dc\u00dfE CAF\u00c9 \u20ac\u540d\u524d";
    const Case cases[] = {
        {"drop-down, upper case", "ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_UPPERCASE, upper},
        {"simple, upper case", "ComboBox", CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_UPPERCASE, upper},
        {"drop-down, lower case", "ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_LOWERCASE,
         "gr\u00fc\u00dfe caf\u00e9 \u20ac\u540d\u524d"},
        {"edit, upper case", "Edit", ES_AUTOHSCROLL | ES_UPPERCASE, upper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND p = panel();
        HWND field = child(c.cls, WS_TABSTOP | c.style, 10, 10, 200, 120, p, 101);
        SetFocus(field);
        qvplat::reset_scripted_user();
        run_script("text \"" + kTyped + "\"\n");
        EXPECT_EQ(text_of(field), c.shown);
        DestroyWindow(p);
    }
}

// The limit counts bytes and takes whole characters: a character that does
// not fit whole is left out, typed or pasted.
TEST_F(BarsTest, TheLimitTakesWholeCharactersOnly) {
    struct Case {
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {6, "Gr\u00fc\u00dfe", "Gr\u00fc\u00df"},
        {5, "Gr\u00fc\u00df", "Gr\u00fc"},
        {4, "\u540d\u524d", "\u540d"},
        {2, "\u540d", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" in ") + std::to_string(c.limit));
        for (bool pasted : {false, true}) {
            HWND p = panel();
            HWND edit = child("Edit", WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 200, 24, p, 101);
            SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
            SetFocus(edit);
            if (pasted) {
                ASSERT_TRUE(OpenClipboard(edit));
                EmptyClipboard();
                HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(c.typed) + 1));
                std::memcpy(qvplat::address_pointer(GlobalLock(block)), c.typed, std::strlen(c.typed) + 1);
                GlobalUnlock(block);
                SetClipboardData(CF_TEXT, block);
                CloseClipboard();
                SendMessageA(edit, WM_PASTE, 0, 0);
            } else {
                qvplat::reset_scripted_user();
                run_script("text \"" + std::string(c.typed) + "\"\n");
            }
            EXPECT_EQ(text_of(edit), c.kept) << (pasted ? "pasted" : "typed");
            DestroyWindow(p);
        }
    }
}

}  // namespace
}  // namespace qvtest::bars
