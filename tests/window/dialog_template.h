// Builds dialog templates in memory with DS_SETFONT: the extended form
// (DLGTEMPLATEEX with DLGITEMTEMPLATEEX items), as the run time lays them
// out, or the plain form (DLGTEMPLATE with DLGITEMTEMPLATE items).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

enum class TemplateForm { extended, plain };

// A class or a title: a text, or an ordinal (0xFFFF then the number).
struct NameOrOrdinal {
    NameOrOrdinal(const char* t) : text(t) {}
    NameOrOrdinal(const std::string& t) : text(t) {}
    NameOrOrdinal(uint16_t n) : ordinal(n) {}
    std::string text;
    uint16_t ordinal = 0;
};

class DialogTemplate {
public:
    DialogTemplate(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, const std::string& title,
                   uint16_t items, uint16_t point_size = 8, const std::string& face = "MS Sans Serif",
                   TemplateForm form = TemplateForm::extended)
        : form_(form) {
        if (form_ == TemplateForm::extended) {
            u16(1);
            u16(0xFFFF);
            u32(0);  // help id
            u32(0);  // extended style
            u32(style | 0x40);  // DS_SETFONT
        } else {
            u32(style | 0x40);
            u32(0);
        }
        u16(items);
        u16(static_cast<uint16_t>(x));
        u16(static_cast<uint16_t>(y));
        u16(static_cast<uint16_t>(cx));
        u16(static_cast<uint16_t>(cy));
        u16(0);  // no menu
        u16(0);  // the dialog class
        text(title);
        u16(point_size);
        if (form_ == TemplateForm::extended) {
            u16(400);  // weight
            bytes_.push_back(0);
            bytes_.push_back(0);
        }
        text(face);
    }
    // Class ordinals: 0x80 Button, 0x81 Edit, 0x82 Static, 0x83 ListBox, 0x85 ComboBox.
    DialogTemplate& item(const NameOrOrdinal& cls, uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy,
                         uint32_t id, const NameOrOrdinal& title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        if (form_ == TemplateForm::extended) {
            u32(0);
            u32(0);
            u32(style);
        } else {
            u32(style);
            u32(0);
        }
        u16(static_cast<uint16_t>(x));
        u16(static_cast<uint16_t>(y));
        u16(static_cast<uint16_t>(cx));
        u16(static_cast<uint16_t>(cy));
        if (form_ == TemplateForm::extended) u32(id);
        else u16(static_cast<uint16_t>(id));
        name(cls);
        name(title);
        u16(0);  // no creation data
        return *this;
    }
    std::vector<unsigned char>& bytes() { return bytes_; }

private:
    void u16(uint16_t v) {
        bytes_.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes_.push_back(static_cast<unsigned char>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v & 0xFFFF));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void text(const std::string& t) {
        for (char c : t) u16(static_cast<unsigned char>(c));
        u16(0);
    }
    void name(const NameOrOrdinal& n) {
        if (n.ordinal == 0) return text(n.text);
        u16(0xFFFF);
        u16(n.ordinal);
    }
    TemplateForm form_;
    std::vector<unsigned char> bytes_;
};

}  // namespace qvtest
