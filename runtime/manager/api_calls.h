// The window manager's platform calls go through the traced wrappers: one
// call form hands the manager's trace control record as item 1, each number
// as a 4-byte item and each record or text by its address, and gives back
// the wrapper's result item. The wrappers write their lines when the wrapper
// module's trace level asks for them, naming "QV_32L" as the calling program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/manager/manager.h"
#include "runtime/syscall/error_capture.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/process.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/input_entries.h"
#include "runtime/uicall/menu_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/window_entries.h"

namespace qv::wm {

namespace detail {

// One item of a traced call: a number kept in 4 bytes, or an address handed
// over unchanged (a null address is an omitted item).
class ApiItem {
public:
    template <typename T>
        requires std::is_pointer_v<T>
    ApiItem(T address) : address_(const_cast<void*>(static_cast<const void*>(address))), by_address_(true) {}
    ApiItem(std::nullptr_t) : by_address_(true) {}
    template <typename T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    ApiItem(T value) : number_(static_cast<int32_t>(value)) {}

    void* get() { return by_address_ ? address_ : &number_; }

private:
    int32_t number_ = 0;
    void* address_ = nullptr;
    bool by_address_ = false;
};

template <auto Entry, size_t... I>
void call_items(ApiItem* items, std::index_sequence<I...>) {
    Entry(&manager().trace, items[I].get()...);
}

template <auto Entry, size_t... I>
void call_sized_items(wrap::ItemSizes sizes, ApiItem* items, std::index_sequence<I...>) {
    Entry(sizes, &manager().trace, items[I].get()...);
}

}  // namespace detail

// Calls the typed wrapper entry `Entry` with the manager's trace control
// record and `args` as the items after it (no result item).
template <auto Entry, typename... Args>
void api_items(Args... args) {
    detail::ApiItem items[] = {detail::ApiItem(args)..., detail::ApiItem(0)};
    detail::call_items<Entry>(items, std::index_sequence_for<Args...>{});
}

// The same with a result item of type R after `args`; returns the result.
template <auto Entry, typename R, typename... Args>
R api_result(Args... args) {
    R result = 0;
    api_items<Entry>(args..., &result);
    return result;
}

// A wrapper with a 4-byte result item.
template <auto Entry, typename... Args>
int32_t api(Args... args) {
    return api_result<Entry, int32_t>(args...);
}

// A wrapper with a 2-byte result item (atoms).
template <auto Entry, typename... Args>
uint16_t api16(Args... args) {
    return static_cast<uint16_t>(api_result<Entry, int16_t>(args...));
}

// The same through the sized form `Entry` (qv::entry::sized::...), with the
// real sizes of the buffers handed (items numbered as the entry numbers them:
// item 1 is the trace control record, `args` from item 2).
template <auto Entry, typename R, typename... Args>
R api_sized_result(wrap::ItemSizes sizes, Args... args) {
    R result = 0;
    detail::ApiItem items[] = {detail::ApiItem(args)..., detail::ApiItem(&result)};
    detail::call_sized_items<Entry>(sizes, items, std::index_sequence_for<Args..., R*>{});
    return result;
}

template <auto Entry, typename... Args>
int32_t api_sized(wrap::ItemSizes sizes, Args... args) {
    return api_sized_result<Entry, int32_t>(sizes, args...);
}

template <auto Entry, typename... Args>
uint16_t api16_sized(wrap::ItemSizes sizes, Args... args) {
    return static_cast<uint16_t>(api_sized_result<Entry, int16_t>(sizes, args...));
}

}  // namespace qv::wm
