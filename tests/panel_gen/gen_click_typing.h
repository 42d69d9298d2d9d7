// The person's click at a point inside an edit's text, then typing from
// there, without selecting first, on every kind of edit whose text the model
// knows (plain kinds, masks of every format kind):
//
//   a template field that shows no value (only blanks and the template's
//   literals stand where its characters go) or an amount that shows zero
//   has its whole text selected by the click, entering it or not, and what
//   is typed replaces it;
//   any other text gets the caret where the click fell, between two of its
//   characters ({P id n}: before character n, measured with the edit's font
//   as the edit lays out its line), and what is typed is inserted there.
//
// The typed characters the field refuses beep; a masked field must take the
// result as it stands (the warnings of a leave are drawn elsewhere).
//
// Included by gen_model.cpp inside its unnamed namespace, after gen_options.h
// and gen_mask_actions.h.
#pragma once

// Types `typed` at the focused edit's caret (over its selection): the
// characters it refuses beep. False where the model does not follow the
// result: a masked field must take it as it stands; a plain one may end the
// typing where the field-full move takes the focus on (`typed` is cut there).
bool type_at_caret(Sim& s, std::string& typed) {
    Control& c = s.controls[static_cast<size_t>(s.focus)];
    if (!c.by_mask) return type_into(s, typed);
    std::string kept;
    for (char ch : typed) {
        if (mask_accepts(c, ch)) kept += ch;
        else ++s.beeps;
    }
    replace_selection(c, kept);
    return reads_back(c);
}

// The characters a person types into the field, with one it refuses now and then.
std::string draw_inserted(Rng& rng, const Control& c) {
    std::string alphabet = kLetters + kDigits;
    if (c.format == 'B') alphabet = kLetters;
    if (c.format == '9' || c.numeric || c.masked || (c.by_mask && (numeric_format(c.format) || c.format == 'N' ||
                                                                   c.format == 'U' || c.format == 'S')))
        alphabet = kDigits;
    if (c.format == 'H') alphabet = "0123456789ABCDEF";
    std::string typed = random_word(rng, alphabet, 1, 3);
    if (chance(rng, 25)) typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()) + 1)), c.format == 'B' ? "7" : "x");
    return typed;
}

// The model's text of an edit, carried by its mark: the point is measured
// before the steps are taken, while the edit may show another text.
std::string hex_of(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", ch);
        out += pair;
    }
    return out;
}

void add_click_typing(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    // A masked field that types over is typed into by gen_field_edges.h.
    if (cc.kind != Kind::edit || output_only(cc) || !cc.text_known || (cc.by_mask && has_option(cc, kOptOvertype))) return;
    const std::string id = id_of(cc);
    // Drawn as often as the other typing of a field.
    for (int weight = 0; weight < 3; ++weight) out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        // A field entered with its entry event gives it at the click, before the typing.
        if (s.focus != index && has_option(c, kOptEntryEvent)) return false;
        const bool blank = shows_no_value(c);
        const std::string shown = c.text;
        const int at = pick(rng, static_cast<int>(c.text.size()) + 1);
        // The caret stands between two characters, never inside one.
        if (at < static_cast<int>(c.text.size()) && qvplat::utf8::continuation(static_cast<unsigned char>(c.text[static_cast<size_t>(at)])))
            return false;
        s.focus = index;
        c.selection_known = true;
        c.anchor = blank ? 0 : at;
        c.caret = blank ? static_cast<int>(c.text.size()) : at;
        std::string typed = draw_inserted(rng, c);
        if (s.at_display && typed.find_first_not_of(kLetters + kDigits) != std::string::npos) return false;
        if (!type_at_caret(s, typed)) return false;
        a.steps = "click {P " + id + " " + std::to_string(at) + " x" + hex_of(shown) + "}\ntext \"" + typed + "\"\n";
        a.row = Row{c.name, c.style, !blank                 ? "click inside the text, typing"
                             : numeric_format(c.format) ? "click on an amount of zero, typing"
                                                        : "click on a blank template, typing"};
        return true;
    });
}

// The client point before character `n` of `text` as edit `control` lays
// it out: its left margin, its alignment in the text area, and the width of
// the characters before it in the edit's font; the middle of its height.
std::string edit_text_point(win::HWND control, int id, int n, const std::string& text) {
    const win::HDC dc = win::GetDC(control);
    auto font = static_cast<win::HGDIOBJ>(win::SendMessageA(control, win::WM_GETFONT, 0, 0));
    win::SelectObject(dc, font ? font : win::GetStockObject(win::DEFAULT_GUI_FONT));
    win::SIZE before{}, whole{};
    const int length = static_cast<int>(text.size());
    win::GetTextExtentPoint32A(dc, text.c_str(), std::min(n, length), &before);
    win::GetTextExtentPoint32A(dc, text.c_str(), length, &whole);
    win::ReleaseDC(control, dc);
    const auto margins = static_cast<uint32_t>(win::SendMessageA(control, win::EM_GETMARGINS, 0, 0));
    const int left = static_cast<int>(margins & 0xFFFF), right = static_cast<int>(margins >> 16);
    win::RECT r{};
    win::GetClientRect(control, &r);
    const int area = r.right.get() - left - right;
    const auto style = static_cast<uint32_t>(win::GetWindowLongA(control, win::GWL_STYLE));
    int x = left;
    if (style & win::ES_CENTER) x += (area - whole.cx.get()) / 2;
    else if (style & win::ES_RIGHT) x += area - whole.cx.get();
    x += before.cx.get();
    return std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(r.bottom.get() / 2);
}

// The text a {P id n xHEX} mark carries.
std::string text_of_mark(const std::string& mark) {
    const size_t x = mark.find(" x");
    std::string text;
    for (size_t i = x + 2; i + 1 < mark.size() && mark[i] != '}'; i += 2)
        text += static_cast<char>(std::stoi(mark.substr(i, 2), nullptr, 16));
    return text;
}
