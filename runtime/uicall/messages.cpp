// Message wrappers of QV_API: QX_DISPATCHMESSAGE and the window-procedure
// calls, retrieval (QX_GETMESSAGE, QX_PEEKMESSAGE), posting and sending.
// They name the message through the message-name table; the retrieval
// entries leave out messages of level "1", the dispatch entry those after a
// level "1" or "2" message.
#include "runtime/uicall/messages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "platform/src/window/message_loop.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;
using qv::ui::address_of;
using qv::ui::fill_message_line;
using qv::ui::MessageLineForm;

[[gnu::always_inline]] inline win::MSG* msg_of(const Items& items, int k) { return qv::ui::record_of<win::MSG>(items, k); }

// A typed caller's items (the hot entries' `typed_call`): item k is items[k - 1].
inline win::MSG* typed_msg(void* const* items, int k) { return static_cast<win::MSG*>(items[k - 1]); }
inline uint32_t number_at(const void* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
inline uint32_t typed_u32(void* const* items, int k) {
    uint32_t value = 0;
    if (items[k - 1]) std::memcpy(&value, items[k - 1], sizeof value);
    return value;
}

// The log may touch the last error; the capture after it must read the call's.
void write_keeping_error(Call& c) {
    qvplat::PreservedErrors keep;
    c.write();
}

constexpr MessageLineForm kDispatchForm{"DispatchMessage ", {" hW!", "Ms!", "wP!", "lP!", "RC!"}, {'H', 'H', 'H', 'H', ' '}};
constexpr MessageLineForm kGetForm{"GetMessage     ", {" hW_", "Ms_", "wP_", "lP_", "Rc:"}, {'H', 'H', 'H', 'H', ' '}};
constexpr MessageLineForm kPeekForm{"PeekMessage ", {" hW_", "Ms_", "wP_", "lP_", nullptr}, {'H', 'H', 'H', 'H', ' '}};
constexpr MessageLineForm kPostForm{"PostMessage     ", {" hW-", "Ms-", "wP-", "lP-", "Rc:"}, {'H', 'H', 'H', 'H', ' '}};
constexpr MessageLineForm kSendForm{"SendMessage ", {" hW-", "Ms-", "wP-", "lP-", "Rc:"}, {'H', 'H', 'H', 'H', 'H'}};
constexpr MessageLineForm kSendByContentForm{"SendMessageByC ", {" hW-", "Ms-", "wP-", "lP-", "Rc:"}, {'H', 'H', 'H', 'H', 'H'}};

void dispatch_line_traced(Call& c) {
    const win::MSG* m = msg_of(c.items, 2);
    if (!m) return;
    bool found = false;
    char level = qv::ui::message_level(static_cast<int32_t>(m->message.get()), &found);
    if (found) c.state.kept_message_level = level;
    if (c.state.kept_message_level == '1' || c.state.kept_message_level == '2') return;
    int32_t result = c.result;
    fill_message_line(c, kDispatchForm, static_cast<int32_t>(m->hwnd.get()), static_cast<int32_t>(m->message.get()),
                      static_cast<int32_t>(m->wParam.get()), m->lParam.get(), &result);
    c.write();
}

void dispatch_line(Call& c) {
    if (c.tracing || c.caller_traces()) dispatch_line_traced(c);
}

// The platform's dispatch in place (the first thread's): its usual case
// makes no call but the procedure's.
[[gnu::always_inline]] inline int32_t dispatch_typed(void* const* it) {
    return static_cast<int32_t>(qvplat::wnd::dispatch_on_first(typed_msg(it, 2)));
}

constexpr Wrapper kDispatchMessage{
    .name = "QX_DISPATCHMESSAGE",
    .items = {item::record(), item::area(28), item::result()},
    .pre_text = "DispatchMessage",
    .call = [](Call& c) { return win::DispatchMessageA(msg_of(c.items, 2)); },
    .fail = FailTest::Never,
    .after = dispatch_line,
    .hot = true,
    .typed_call = dispatch_typed,
};

constexpr Wrapper kCallWindowProc{
    .name = "QX_CALLWINDOWPROC",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::number(),
              item::result()},
    .pre_text = "CallWindowProc",
    .call = [](Call& c) {
        return win::CallWindowProcA(c.items.u32(2), c.items.u32(3), c.items.u32(4), c.items.u32(5), c.items.i32(6));
    },
    .fail = FailTest::Never,
};

constexpr Wrapper kDefWindowProc{
    .name = "QX_DEFWINDOWPROC",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::result()},
    .call = [](Call& c) { return win::DefWindowProcA(c.items.u32(2), c.items.u32(3), c.items.u32(4), c.items.i32(5)); },
    .fail = FailTest::Never,
};

void get_message_lines_traced(Call& c) {
    const win::MSG* m = msg_of(c.items, 2);
    if (!m) return;
    bool found = false;
    if (qv::ui::message_level(static_cast<int32_t>(m->message.get()), &found) != '1') {
        int32_t result = c.result;
        fill_message_line(c, kGetForm, static_cast<int32_t>(m->hwnd.get()), static_cast<int32_t>(m->message.get()),
                          static_cast<int32_t>(m->wParam.get()), m->lParam.get(), &result);
        write_keeping_error(c);
    }
    if (c.result == 0) {
        c.set_text(">GetMessage    0 (QUIT)");
        c.write();
    } else if (c.result == -1) {
        c.set_text(">GetMessage   -1 (ERROR)");
        c.capture();
    }
}

void get_message_lines(Call& c) {
    if (c.tracing || c.caller_traces()) get_message_lines_traced(c);
}

constexpr Wrapper kGetMessage{
    .name = "QX_GETMESSAGE",
    .items = {item::record(), item::area(28), item::number(), item::number(), item::number(), item::result()},
    .call = [](Call& c) { return win::GetMessageA(msg_of(c.items, 2), c.items.u32(3), c.items.u32(4), c.items.u32(5)); },
    .fail = FailTest::Never,
    .after = get_message_lines,
    .hot = true,
    .typed_call = [](void* const* it) {
        return win::GetMessageA(typed_msg(it, 2), typed_u32(it, 3), typed_u32(it, 4), typed_u32(it, 5));
    },
    // The loop's call gives the record, all three filters and the result
    // item: one test for all five, and the platform's usual case (a posted
    // message taken) in place.
    .quick_call = [](void* const* it) {
        win::BOOL taken = 0;
        if (!qv::wrap::detail::none_omitted(it[1], it[2], it[3], it[4], it[5])) [[unlikely]]
            return false;
        if (!qvplat::wnd::get_message_given(typed_msg(it, 2), number_at(it[2]), number_at(it[3]), number_at(it[4]),
                                             taken)) [[unlikely]]
            return false;
        std::memcpy(it[5], &taken, sizeof taken);
        return true;
    },
};

void peek_message_line(Call& c) {
    if (!c.tracing && !c.caller_traces()) return;
    const win::MSG* m = msg_of(c.items, 2);
    if (!m) return;
    bool found = false;
    if (qv::ui::message_level(static_cast<int32_t>(m->message.get()), &found) == '1') return;
    fill_message_line(c, kPeekForm, static_cast<int32_t>(m->hwnd.get()), static_cast<int32_t>(m->message.get()),
                      static_cast<int32_t>(m->wParam.get()), m->lParam.get(), nullptr);
    if (c.result != 0) c.write();
}

constexpr Wrapper kPeekMessage{
    .name = "QX_PEEKMESSAGE",
    .items = {item::record(), item::area(28), item::number(), item::number(), item::number(), item::number(),
              item::result()},
    .call = [](Call& c) {
        return win::PeekMessageA(msg_of(c.items, 2), c.items.u32(3), c.items.u32(4), c.items.u32(5), c.items.u32(6));
    },
    .fail = FailTest::Never,
    .after = peek_message_line,
    .hot = true,
    .typed_call = [](void* const* it) {
        return win::PeekMessageA(typed_msg(it, 2), typed_u32(it, 3), typed_u32(it, 4), typed_u32(it, 5),
                                 typed_u32(it, 6));
    },
};

constexpr Wrapper kPostMessage{
    .name = "QX_POSTMESSAGE",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "PostMessage",
    .call = [](Call& c) {
        const Items& it = c.items;
        int32_t r = win::PostMessageA(it.u32(2), it.u32(3), it.u32(4), it.i32(5));
        if (c.tracing || c.caller_traces()) {
            fill_message_line(c, kPostForm, it.i32(2), it.i32(3), it.i32(4), it.i32(5), &r);
            write_keeping_error(c);
        }
        return r;
    },
    .capture = Capture::Always,
    .bad = {">PostMessage failed!", {}},
};

constexpr Wrapper kPostQuitMessage{
    .name = "QX_POSTQUITMESSAGE",
    .items = {item::record(), item::number()},
    .pre_text = "PostQuitMessage",
    .call = [](Call& c) {
        win::PostQuitMessage(c.items.i32(2));
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

// The message-send paragraph: the call, then the message line under the
// caller-or-layer gate.
int32_t send_paragraph(Call& c, intptr_t lparam, const MessageLineForm& form, win::WPARAM wparam) {
    const Items& it = c.items;
    int32_t r = win::SendMessageA(it.u32(2), it.u32(3), wparam, lparam);
    if (c.tracing || c.caller_traces()) {
        fill_message_line(c, form, it.i32(2), it.i32(3), it.i32(4), static_cast<int32_t>(lparam), &r);
        c.write();
    }
    return r;
}

// Common-control messages whose lParam is a record in the caller's area:
// when the area is shorter than the record (its size field, or wParam
// entries), the message is answered with the control's refusal and never
// sent, so that the control reads and writes nothing past the area. The
// numbers are the class's own, so each row names its class.
struct RecordRule {
    const char* cls;
    win::UINT message;
    size_t fixed;      // bytes the record takes
    size_t per_entry;  // bytes per wParam entry (an array)
    bool size_field;   // the record's first 32 bits give its size
    win::LRESULT refusal;
};
constexpr RecordRule kRecordRules[] = {
    {win::TOOLTIPS_CLASSA, win::TTM_ADDTOOLA, 4, 0, true, 0},
    {win::TOOLTIPS_CLASSA, win::TTM_DELTOOLA, 4, 0, true, 0},
    {win::STATUSCLASSNAMEA, win::SB_SETPARTS, 0, 4, false, 0},
    {win::STATUSCLASSNAMEA, win::SB_GETPARTS, 0, 4, false, 0},
    {win::TOOLBARCLASSNAMEA, win::TB_ADDBITMAP, sizeof(win::TBADDBITMAP), 0, false, -1},
    {win::TOOLBARCLASSNAMEA, win::TB_ADDBUTTONSA, 0, sizeof(win::TBBUTTON), false, 0},
    {win::DATETIMEPICK_CLASSA, win::DTM_GETSYSTEMTIME, sizeof(win::SYSTEMTIME), 0, false, win::GDT_ERROR},
    {win::DATETIMEPICK_CLASSA, win::DTM_SETSYSTEMTIME, sizeof(win::SYSTEMTIME), 0, false, 0},
};

// False (with the answer) when the caller's area cannot hold the record the message carries.
bool record_fits(win::HWND target, win::UINT message, win::WPARAM wparam, const void* area, size_t size,
                 win::LRESULT& refusal) {
    char cls[64] = {};
    for (const RecordRule& rule : kRecordRules) {
        if (rule.message != message) continue;
        if (!cls[0] && win::GetClassNameA(target, cls, sizeof cls) == 0) return true;
        if (strcasecmp(cls, rule.cls) != 0) continue;
        if (rule.message == win::DTM_SETSYSTEMTIME && wparam == static_cast<win::WPARAM>(win::GDT_NONE)) return true;
        size_t needed = rule.fixed + rule.per_entry * wparam;
        if (rule.size_field && size >= 4) {
            uint32_t declared;
            std::memcpy(&declared, area, sizeof declared);
            needed = std::max<size_t>(needed, declared);
        }
        refusal = rule.refusal;
        return size >= needed;
    }
    return true;
}

// Messages whose lParam is a text the control reads up to its NUL.
constexpr win::UINT kTextInMessages[] = {
    win::WM_SETTEXT,      win::EM_REPLACESEL,      win::LB_ADDSTRING,    win::LB_INSERTSTRING,
    win::LB_FINDSTRING,   win::LB_FINDSTRINGEXACT, win::LB_SELECTSTRING, win::CB_ADDSTRING,
    win::CB_INSERTSTRING, win::CB_FINDSTRING,      win::CB_FINDSTRINGEXACT, win::CB_SELECTSTRING,
    win::LB_DIR,          win::CB_DIR,
};

// The text of item k as the control may read it: the item itself when a NUL
// ends the text within it (or its size is not known), else a copy of the
// whole item with a NUL after it, so that nothing past the item is read.
intptr_t bounded_text(const Items& it, int k, std::string& copy) {
    const size_t size = it.size(k);
    const char* text = static_cast<const char*>(it.addr(k));
    if (!text || size == Items::kUnbounded || std::memchr(text, '\0', size)) return address_of(it, k);
    copy.assign(text, size);
    return reinterpret_cast<intptr_t>(copy.c_str());
}

constexpr Wrapper kSendMessage{
    .name = "QX_SENDMESSAGE",
    .items = {item::record(), item::number(), item::number(), item::number(), item::area(), item::result()},
    .pre_text = "SendMessage",
    .call = [](Call& c) {
        // A text fetched into the caller's area stops at the area's end.
        win::WPARAM wparam = c.items.u32(4);
        const win::UINT message = c.items.u32(3);
        if (message == win::WM_GETTEXT && c.items.size(5) < wparam)
            wparam = static_cast<win::WPARAM>(c.items.size(5));
        // A list item that would not fit the area is refused, not written past it.
        if (message == win::LB_GETTEXT || message == win::CB_GETLBTEXT) {
            win::UINT length_message = message == win::LB_GETTEXT ? win::LB_GETTEXTLEN : win::CB_GETLBTEXTLEN;
            int32_t length = win::SendMessageA(c.items.u32(2), length_message, wparam, 0);
            if (length >= 0 && static_cast<size_t>(length) + 1 > c.items.size(5)) return win::LB_ERR;
        }
        win::LRESULT refusal = 0;
        if (!record_fits(c.items.u32(2), message, wparam, reinterpret_cast<const void*>(address_of(c.items, 5)),
                         c.items.size(5), refusal))
            return refusal;
        std::string text;
        const bool text_in = std::find(std::begin(kTextInMessages), std::end(kTextInMessages), message) !=
                             std::end(kTextInMessages);
        return send_paragraph(c, text_in ? bounded_text(c.items, 5, text) : address_of(c.items, 5), kSendForm, wparam);
    },
    .fail = FailTest::Never,
};

constexpr Wrapper kSendMessageByContent{
    .name = "QX_SENDMESSAGEBYCONTENT",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "SendMessageByContent",
    .call = [](Call& c) { return send_paragraph(c, c.items.i32(5), kSendByContentForm, c.items.u32(4)); },
    .fail = FailTest::Never,
};

constexpr Wrapper kTranslateMessage{
    .name = "QX_TRANSLATEMESSAGE",
    .items = {item::record(), item::area(28), item::result()},
    .call = [](Call& c) { return win::TranslateMessage(msg_of(c.items, 2)); },
    .fail = FailTest::Never,
    .hot = true,
    .typed_call = [](void* const* it) { return win::TranslateMessage(typed_msg(it, 2)); },
};

constexpr Wrapper kWaitMessage{
    .name = "QX_WAITMESSAGE",
    .items = {item::record(), item::result()},
    .pre_text = "WaitMessage",
    .call = [](Call&) { return win::WaitMessage(); },
    .bad = {">WaitMessage", {}},
};

using qv::ui::N;

constexpr Wrapper kDefFrameProc{
    .name = "QX_DEFFRAMEPROC",
    .items = {item::record(), N, N, N, N, N, item::result()},
    .pre_text = "DefFrameProc",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::DefFrameProcA(it.u32(2), it.u32(3), it.u32(4), it.u32(5), it.i32(6));
    },
    .fail = FailTest::Never,
};

// The "(hWnd/Msg/Result)" line comes after the call, with the result.
constexpr Wrapper kDefMDIChildProc{
    .name = "QX_DEFMDICHILDPROC",
    .items = {item::record(), N, N, N, N, item::result()},
    .pre_text = "DefMDIChildProc",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::DefMDIChildProcA(it.u32(2), it.u32(3), it.u32(4), it.i32(5));
    },
    .fail = FailTest::Never,
    .ok = {"DefMDIChildProc  (hWnd/Msg/Result)", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kDefDlgProc{
    .name = "QX_DEFDLGPROC",
    .items = {item::record(), N, N, N, N, item::result()},
    .pre_text = "DefDlgProc",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::DefDlgProcA(it.u32(2), it.u32(3), it.u32(4), it.i32(5));
    },
    .fail = FailTest::Never,
};

constexpr MessageLineForm kDialogForm{"IsDialogMessage ", {" hW-", "Ms-", "wP-", "lP-", "Rc:"}, {'H', 'H', 'H', 'H', ' '}};

// The message line under the layer gate, then the writer whatever the gate.
void dialog_message_line(Call& c) {
    const win::MSG* m = msg_of(c.items, 3);
    if (c.tracing && m) {
        int32_t result = c.result;
        fill_message_line(c, kDialogForm, static_cast<int32_t>(m->hwnd.get()), static_cast<int32_t>(m->message.get()),
                          static_cast<int32_t>(m->wParam.get()), m->lParam.get(), &result);
    }
    c.write();
}

constexpr Wrapper kIsDialogMessage{
    .name = "QX_ISDIALOGMESSAGE",
    .items = {item::record(), N, item::area(28), item::result()},
    .args = {{"IsDialogMessage     (hDlg/hWndMsg)",
              {val::literal(1, "Pre-Call            "), val::hex(2, 2), val::field32(3, 3, 0, 'H')}}},
    .call = [](Call& c) {
        win::MSG* m = msg_of(c.items, 3);
        return m ? win::IsDialogMessageA(c.items.u32(2), m) : 0;
    },
    .fail = FailTest::Never,
    .after = dialog_message_line,
    .hot = true,
    .typed_call = [](void* const* it) {
        win::MSG* m = typed_msg(it, 3);
        return m ? win::IsDialogMessageA(typed_u32(it, 2), m) : 0;
    },
};

constexpr Wrapper kTranslateMDISysAccel{
    .name = "QX_TRANSLATEMDISYSACCEL",
    .items = {item::record(), N, item::area(28), item::result()},
    .call = [](Call& c) { return win::TranslateMDISysAccel(c.items.u32(2), msg_of(c.items, 3)); },
    .fail = FailTest::Never,
};

}  // namespace

QV_MESSAGE_ENTRIES(QV_DEFINE_ENTRY)
