// Builds extended dialog templates (DLGTEMPLATEEX with DS_SETFONT and
// DLGITEMTEMPLATEEX items) in memory, as the run time lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

class DialogTemplate {
public:
    DialogTemplate(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, const std::string& title,
                   uint16_t items, uint16_t point_size = 8, const std::string& face = "MS Sans Serif") {
        u16(1);
        u16(0xFFFF);
        u32(0);          // help id
        u32(0);          // extended style
        u32(style | 0x40);  // DS_SETFONT
        u16(items);
        u16(static_cast<uint16_t>(x));
        u16(static_cast<uint16_t>(y));
        u16(static_cast<uint16_t>(cx));
        u16(static_cast<uint16_t>(cy));
        u16(0);  // no menu
        u16(0);  // the dialog class
        text(title);
        u16(point_size);
        u16(400);  // weight
        bytes_.push_back(0);
        bytes_.push_back(0);
        text(face);
    }
    // `ordinal`: 0x80 Button, 0x81 Edit, 0x82 Static, 0x83 ListBox, 0x85 ComboBox.
    DialogTemplate& item(uint16_t ordinal, uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint32_t id,
                         const std::string& title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        u32(0);
        u32(0);
        u32(style);
        u16(static_cast<uint16_t>(x));
        u16(static_cast<uint16_t>(y));
        u16(static_cast<uint16_t>(cx));
        u16(static_cast<uint16_t>(cy));
        u32(id);
        u16(0xFFFF);
        u16(ordinal);
        text(title);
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
    std::vector<unsigned char> bytes_;
};

}  // namespace qvtest
