// Random panels for the property tests: every kind of table the builder
// writes, texts of every length class (empty, short, long, with NUL bytes
// and blanks), in one to four languages. Deterministic per seed.
#pragma once

#include <random>
#include <string>

#include "tests/support/panel_builder.h"

namespace qvtest {

// Draws a whole panel from one seed by feeding a PanelBuilder with random counts, attributes and
// texts. A single generator is passed by reference through all the helpers, so each draw depends
// on those before it: adding, removing or moving one changes the rest of the panel for every seed.
// Of ten equally likely kinds, one text is empty, one is a single letter repeated 128 to 700
// times, one has NULs inside, and seven are short printable text. All but the empty kind depend on
// the language.
inline std::string random_text(std::mt19937& rng, int lang) {
    std::uniform_int_distribution<int> kind(0, 9);
    switch (kind(rng)) {
        case 0: return {};
        case 1: return std::string(std::uniform_int_distribution<int>(128, 700)(rng), static_cast<char>('a' + lang));
        case 2: return std::string("A\0\0\0B", 5) + std::to_string(lang);
        default: {
            std::string s = "Text" + std::to_string(lang) + "-";
            int n = std::uniform_int_distribution<int>(0, 30)(rng);
            for (int i = 0; i < n; ++i) s += static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng));
            return s;
        }
    }
}

// Gives one text for each language, in language order. The kinds are drawn separately, so one item
// can be empty in one language and long in the next.
inline Texts random_texts(std::mt19937& rng, int languages) {
    Texts texts;
    for (int l = 0; l < languages; ++l) texts.push_back(random_text(rng, l));
    return texts;
}

inline PanelBuilder random_panel(unsigned seed) {
    std::mt19937 rng(seed);
    // Both ends are included, so pick(0, 14) can return 14.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Drawn once and handed to every random_texts() call, because each item needs as many texts as
    // the panel has languages.
    const int languages = pick(1, 4);
    PanelBuilder b("PNL" + std::to_string(seed % 1000), static_cast<int16_t>(pick(0, 7)), languages);
    b.title(random_texts(rng, languages)).panel_version(static_cast<int16_t>(pick(0, 99)));
    b.fields(static_cast<int16_t>(pick(0, 6))).pages(static_cast<int16_t>(pick(0, 3)));
    if (pick(0, 1)) b.timer(static_cast<char>('0' + pick(1, 3)), pick(0, 99999));
    // The pick below must keep to the 15 entries of this table, indexes 0 to 14.
    static const int16_t kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 20, 21, 22, 23};
    // The count is drawn once, when the loop starts; a zero gives a panel without controls.
    for (int i = pick(0, 12); i > 0; --i) {
        ControlSpec c;
        c.type = kTypes[pick(0, 14)];
        c.field_number = static_cast<int16_t>(pick(0, 6));
        c.value_length = static_cast<int16_t>(pick(0, 40));
        c.data_length = pick(0, 300);
        // One control in three, on average, gets an extension of 1 to 40 bytes that all have the
        // same value.
        if (pick(0, 2) == 0) c.extension.assign(static_cast<size_t>(pick(1, 40)), static_cast<unsigned char>(pick(0, 255)));
        c.x = pick(0, 300);
        c.style = pick(0, 1) ? 0x50010000 : 0;
        b.add_control(c, random_texts(rng, languages));
    }
    for (int i = pick(0, 8); i > 0; --i) {
        MenuSpec m;
        m.level = pick(1, 3);
        m.event = static_cast<int16_t>(pick(0, 50));
        m.flags = pick(0, 1) ? 0x800 : 0;
        m.state_field = pick(0, 1) == 1;
        b.add_menu(m, random_texts(rng, languages));
    }
    for (int i = pick(0, 5); i > 0; --i) b.add_status_cell(static_cast<uint16_t>(pick(1, 20)), static_cast<int16_t>(pick(0, 15)));
    for (int i = pick(0, 3); i > 0; --i) b.add_mask(std::string(static_cast<size_t>(pick(1, 20)), '9'));
    // Each of these string types gets none to three strings, so a type may well have no strings in
    // a given panel.
    for (int16_t type : {4, 5, 6, 7, 8}) {
        for (int i = pick(0, 3); i > 0; --i) b.add_string(type, random_texts(rng, languages));
    }
    return b;
}

}  // namespace qvtest
