// The notification-name table of the WM_NOTIFY trace lines (frames and panel
// windows): 114 codes of the common controls and edit controls, sorted by
// code, looked up by halving.
#include <algorithm>
#include <array>

#include "runtime/frames/notify_names.h"

namespace qv::frames {

namespace {

struct NotifyName {
    int32_t code;
    std::string_view name;
};

constexpr std::array<NotifyName, 114> kNames{{
    {-549, "TTN_LAST"}, {-522, "TTN_POP"}, {-521, "TTN_SHOW"}, {-520, "TTN_NEEDTEXT"}, {-520, "TTN_GETDISPINFO"},
    {-460, "TVN_ENDLABELEDITW"}, {-459, "TVN_BEGINLABELEDITW"}, {-458, "TVN_DELETEITEMW"},
    {-457, "TVN_BEGINRDRAGW"}, {-456, "TVN_BEGINDRAGW"}, {-455, "TVN_ITEMEXPANDEDW"},
    {-454, "TVN_ITEMEXPANDINGW"}, {-453, "TVN_SETDISPINFOW"}, {-452, "TVN_GETDISPINFOW"},
    {-451, "TVN_SELCHANGEDW"}, {-450, "TVN_SELCHANGINGW"}, {-415, "TVN_SINGLEEXPAND"},
    {-414, "TVN_GETINFOTIPW"}, {-413, "TVN_GETINFOTIP"}, {-412, "TVN_KEYDOWN"}, {-411, "TVN_ENDLABELEDIT"},
    {-410, "TVN_BEGINLABELEDIT"}, {-409, "TVN_DELETEITEM"}, {-408, "TVN_BEGINRDRAG"}, {-407, "TVN_BEGINDRAG"},
    {-406, "TVN_ITEMEXPANDED"}, {-405, "TVN_ITEMEXPANDING"}, {-404, "TVN_SETDISPINFO"},
    {-403, "TVN_GETDISPINFO"}, {-402, "TVN_SELCHANGED"}, {-401, "TVN_SELCHANGING"}, {-400, "TVN_FIRST"},
    {-399, "HDN_LAST"}, {-329, "HDN_GETDISPINFOW"}, {-328, "HDN_TRACKW"}, {-327, "HDN_ENDTRACKW"},
    {-326, "HDN_BEGINTRACKW"}, {-325, "HDN_DIVIDERDBLCLICK"}, {-323, "HDN_ITEMDBLCLICKW"},
    {-322, "HDN_ITEMCLICKW"}, {-321, "HDN_ITEMCHANGEDW"}, {-320, "HDN_ITEMCHANGINGW"},
    {-313, "HDN_FILTERBTNCLICK"}, {-312, "HDN_FILTERCHANGE"}, {-311, "HDN_ENDDRAG"}, {-310, "HDN_BEGINDRAG"},
    {-309, "HDN_GETDISPINFOA"}, {-308, "HDN_TRACKA"}, {-307, "HDN_ENDTRACKA"}, {-306, "HDN_BEGINTRACKA"},
    {-305, "HDN_DIVIDERDBLCLICK"}, {-303, "HDN_ITEMDBLCLICKA"}, {-302, "HDN_ITEMCLICKA"},
    {-301, "HDN_ITEMCHANGEDA"}, {-300, "HDN_ITEMCHANGINGA"}, {-297, "PSN_LAST"}, {-209, "PSN_QUERYCANCEL"},
    {-208, "PSN_WIZFINISH"}, {-207, "PSN_WIZNEXT"}, {-206, "PSN_WIZBACK"}, {-205, "PSN_HELP"},
    {-203, "PSN_RESET"}, {-202, "PSN_APPLY"}, {-201, "PSN_KILLACTIVE"}, {-200, "PSN_SETACTIVE"},
    {-199, "LVN_LAST"}, {-179, "LVN_ODFINDITEMW"}, {-178, "LVN_SETDISPINFOW"}, {-177, "LVN_GETDISPINFOW"},
    {-176, "LVN_ENDLABELEDITW"}, {-175, "LVN_BEGINLABELEDITW"}, {-155, "LVN_KEYDOWN"},
    {-152, "LVN_ODFINDITEMA"}, {-151, "LVN_SETDISPINFOA"}, {-150, "LVN_GETDISPINFOA"},
    {-113, "LVN_ODCACHEHINT"}, {-111, "LVN_BEGINRDRAG"}, {-109, "LVN_BEGINDRAG"}, {-108, "LVN_COLUMNCLICK"},
    {-106, "LVN_ENDLABELEDITA"}, {-105, "LVN_BEGINLABELEDITA"}, {-104, "LVN_DELETEALLITEMS"},
    {-103, "LVN_DELETEITEM"}, {-102, "LVN_INSERTITEM"}, {-101, "LVN_ITEMCHANGED"}, {-100, "LVN_ITEMCHANGING"},
    {-99, "NM-LAST"}, {-21, "NM_RDOWN"}, {-20, "NM_LDOWN"}, {-19, "NM_TOOLTIPSCREATED"}, {-18, "NM_CHAR"},
    {-17, "NM_SETCURSOR"}, {-16, "NM_RELEASEDCAPTURE"}, {-15, "NM_KEYDOWN"}, {-14, "NM_NCHITTEST"},
    {-13, "NM_HOVER"}, {-12, "NM_CUSTOMDRAW"}, {-8, "NM_KILLFOCUS"}, {-7, "NM_SETFOCUS"}, {-6, "NM_RDBLCLK"},
    {-5, "NM_RCLICK"}, {-4, "NM_RETURN"}, {-3, "NM_DBLCLK"}, {-2, "NM_CLICK"}, {-1, "NM_OUTOFMEMORY"},
    {0, "NM_FIRST"}, {256, "EN_SETFOCUS"}, {512, "EN_KILLFOCUS"}, {768, "EN_CHANGE"}, {1024, "EN_UPDATE"},
    {1280, "EN_ERRSPACE"}, {1281, "EN_MAXTEXT"}, {1537, "EN_HSCROLL"}, {1538, "EN_VSCROLL"},
}};

}  // namespace

std::string_view notification_name(int32_t code) {
    auto it = std::lower_bound(kNames.begin(), kNames.end(), code,
                               [](const NotifyName& n, int32_t c) { return n.code < c; });
    return it != kNames.end() && it->code == code ? it->name : "NM_OTHER";
}

}  // namespace qv::frames
