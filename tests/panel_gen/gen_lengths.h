// The panel generator's fields at their longest: now and then an edit is
// drawn at the largest length its kind shows whole (32,767 characters for
// the text kinds and a multi-line edit, one past the platform edit's own
// limit of 30,000, 10,922 hexadecimal bytes and 11,000 of which the first
// 10,922 show, 18 numeric digits, a template of 1,021 places), its value
// full or with a few places left. The person:
//
//   clicks into it and leaves it with Tab: the value stays byte for byte;
//   clicks into it, goes to the end of its text and types one character
//   (a text kind): with room the character is taken, and a field with
//   autoskip filled by it moves the focus on; a full field at the edit's
//   limit takes no more, one below it takes the character and its read-back
//   keeps what the field holds, with the truncation warning (the focus then
//   comes back to the field); a field without autoskip is left with Tab;
//   tabs through it (the panel's Tab, drawn for every control).
//
// Each of the person's actions here ends with the field left (or given the
// focus back after its warning) and its value read back.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

constexpr int16_t kLongestValue = 32767;  // a value length is a 16-bit count
constexpr int16_t kPastEditLimit = 30001;  // the platform edit holds 30,000 of its own

// A kind of field at its longest: the table's style, its control type,
// format kind, value length and mask, and the characters its value is made
// of and the person types ("" for a kind the person only clicks into and
// leaves).
struct LongKind {
    const char* style;
    int16_t type;
    unsigned char format;
    int16_t length;
    std::string mask;
    std::string alphabet;
};

const std::vector<LongKind>& long_kinds() {
    static const std::vector<LongKind> kinds = {
        {"A, 32,767", kControlEdit, 'A', kLongestValue, "", kLetters + kDigits},
        {"B, 32,767", kControlEdit, 'B', kLongestValue, "", kLetters},
        {"C, 32,767", kControlEdit, 'C', kLongestValue, "", kLetters + kDigits},
        {"9, 32,767", kControlEdit, '9', kLongestValue, "", kDigits},
        {"X, 32,767", kControlEdit, 'X', kLongestValue, "", kLetters + kDigits + "-+./"},
        {"A, 30,001", kControlEdit, 'A', kPastEditLimit, "", kLetters},
        {"multi-line, 32,767", kControlMultiLine, 'A', kLongestValue, "", kLetters},
        {"H, 10,922 bytes", kControlEdit, 'H', 10922, "", ""},
        {"H, 11,000 bytes", kControlEdit, 'H', 11000, "", ""},
        {"numeric, 18 digits, 2 decimals", kControlEdit, 2, 18, "", ""},
        {"A template of 1,021 places", kControlEdit, 'A', 1021, std::string("\0_", 2) + std::string(1021, '_'), ""},
    };
    return kinds;
}

const LongKind& long_kind(const Control& c) { return long_kinds()[static_cast<size_t>(c.item_length)]; }

// Now and then an edit of a program headless becomes a field at its longest
// (at the display the person's steps come as quick as the display takes
// them, and a long field's text is laid out there at every key).
void draw_longest(Rng& rng, Control& c) {
    if (c.kind != Kind::edit || !chance(rng, 12)) return;
    const int which = pick(rng, static_cast<int>(long_kinds().size()));
    const LongKind& k = long_kinds()[static_cast<size_t>(which)];
    Control d;
    d.kind = Kind::longest;
    d.name = "field at its longest";
    d.item_length = static_cast<int16_t>(which);
    d.length = k.length;
    d.format = k.format;
    d.autoskip = k.type != kControlMultiLine && chance(rng, 50);
    const auto L = static_cast<size_t>(k.length);
    if (k.format == 'H') {
        for (size_t i = 0; i < L; ++i) d.value += static_cast<char>((i * 7 + static_cast<size_t>(pick(rng, 3))) % 256);
    } else if (k.format == 2) {
        d.value = "1" + random_word(rng, kDigits, 17, 17);
    } else {
        const std::string alphabet = k.alphabet.empty() ? kLetters : k.alphabet;
        // Full, or a few places left (blanks at the end).
        const size_t room = chance(rng, 50) ? 0 : 1 + static_cast<size_t>(pick(rng, 3));
        d.value = std::string(L - room, ' ');
        for (size_t i = 0; i < L - room; ++i) d.value[i] = alphabet[(i + static_cast<size_t>(pick(rng, 7))) % alphabet.size()];
        d.value.resize(L, ' ');
        // Kind "X" shows its value as it stands, its blanks too.
        d.text = k.format == 'X' ? d.value : rtrim(d.value);
    }
    d.style = std::string(k.style) + (k.alphabet.empty() ? "" : d.text.size() == L ? ", full" : ", room left") +
              (k.alphabet.empty() || k.type == kControlMultiLine ? "" : d.autoskip ? ", autoskip" : ", no autoskip");
    c = d;
}

void build_longest(PanelBuilder& b, ControlSpec& s, const Control& c, int& height) {
    const LongKind& k = long_kind(c);
    s.type = k.type;
    s.format_kind = k.format;
    s.style = kTabStop | kBorder | (k.type == kControlMultiLine ? 0x0004 | 0x0040 : 0);
    s.options = c.autoskip ? 0 : option_bit(kOptNoAutoskip);
    if (!k.mask.empty()) s.mask_number = static_cast<unsigned char>(b.add_mask(k.mask));
    height = k.type == kControlMultiLine ? 30 : 12;
}

void add_longest_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    // A field with HOT events or options left by the click gives its own
    // events, which the actions of those fields follow: not drawn from there.
    if (s.focus >= 0 && s.focus != index && (s.controls[static_cast<size_t>(s.focus)].hot || s.controls[static_cast<size_t>(s.focus)].options))
        return;
    out.push_back([=](Sim& s, Rng&, Act& a) {
        a.steps = "click {E " + id + "}\nkey Tab\n";
        a.row = row("click, Tab");
        focus_by_keyboard(s, tab_next(s, index, 1));
        return true;
    });
    const LongKind& k = long_kind(cc);
    if (k.alphabet.empty()) return;
    // Drawn as often as the click: what a person does in a field is type.
    for (int weight = 0; weight < 2; ++weight) out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const auto L = static_cast<size_t>(c.length);
        const char ch = k.alphabet[static_cast<size_t>(pick(rng, static_cast<int>(k.alphabet.size())))];
        a.steps = "click {E " + id + "}\nkey " + (k.type == kControlMultiLine ? "Ctrl+End" : "End") + "\ntext \"" +
                  std::string(1, ch) + "\"\n";
        const bool full = c.text.size() == L;
        a.row = row(full ? "click, End, typing when full" : "click, End, typing");
        if (!full) c.text += ch;
        // A field with autoskip that is full now moves the focus on itself;
        // another is left with Tab.
        if (!c.autoskip || c.text.size() < L) a.steps += "key Tab\n";
        c.value = padded(c.text, L);
        focus_by_keyboard(s, tab_next(s, index, 1));
        // Below the edit's limit (raised to the longest value) a full field
        // takes the character: its read-back keeps the field's value and
        // warns, and the focus comes back.
        if (full && c.length < kLongestValue) {
            s.boxes.push_back(masks_model::kCut);
            s.focus = index;
        }
        return true;
    });
}
