// The panel generator's numeric labels: now and then an editable tree of
// two levels, or a list view of text labels, holds amounts with two
// decimals in its 8-byte item texts (it shows them formatted, "1,234.50"),
// and the person's label edit types
// an amount: whole, with decimals, signed before or after, with thousands
// separators, with a letter among the digits (the parse keeps the digits),
// or longer than the item holds (stored cut, with the truncation warning).
// The stored text is the amount read at the item's length, 8 digits with
// the sign in the last one, whatever the length of the tree's own field.
//
// Included by gen_model.cpp inside its unnamed namespace, after
// gen_masks.h and gen_more_controls.h.
#pragma once

constexpr unsigned char kAmountDecimals = 2;

void draw_numeric_labels(Rng& rng, Control& c) {
    const bool tree = c.kind == Kind::tree && c.label_edit, list = c.kind == Kind::listview && !c.lv_dates;
    if (!(tree || list) || !chance(rng, 40)) return;
    c.format = kAmountDecimals;
    for (std::string& item : c.items) item = digits(pick(rng, 200000), kTreeText);
    c.style += ", amounts";
    if (!list) return;
    c.lv_records = c.items;
    c.lv_exchange = std::string(static_cast<size_t>(2 * kLvKey + lv_text_length(c)), '\0');
}

void build_numeric_labels(ControlSpec& s, const Control& c) {
    if (c.kind == Kind::tree && c.format == kAmountDecimals) s.extension[25] = kAmountDecimals;
}

// An amount the person types as a label, and what it is (for the row).
std::string numeric_label(Rng& rng, std::string& what) {
    const std::string whole = random_word(rng, "123456789", 1, 1) + random_word(rng, kDigits, 0, 3);
    switch (pick(rng, 6)) {
        case 0: what = "whole, "; return whole;
        case 1: what = "decimals, "; return whole + "." + random_word(rng, kDigits, 1, 2);
        case 2: what = "sign before, "; return "-" + whole + "." + random_word(rng, kDigits, 1, 2);
        case 3: what = "sign after, "; return whole + "-";
        case 4: what = "not numeric, "; return whole + "x" + random_word(rng, kDigits, 1, 1);
        default: what = "too long, "; return random_word(rng, "123456789", 7, 9) + ".5";
    }
}

// An amount label as stored: the typed amount read at 8 digits with two
// decimals, cut with the truncation warning when it does not fit.
std::string amount_label(Sim& s, const std::string& typed) {
    Control amount;
    amount.format = kAmountDecimals;
    amount.length = kTreeText;
    bool cut = false, invalid = false;
    std::string stored = parse_typed(amount, typed, cut, invalid);
    if (cut) s.boxes.push_back(masks_model::kCut);
    return stored;
}

// The label kept at Enter: a tree of amounts stores the typed amount;
// another stores the text as typed (its edit takes no more than the item
// holds).
void keep_label(Sim& s, Control& c, const std::string& typed) {
    std::string& item = c.items[static_cast<size_t>(c.caret_item)];
    item = c.format == kAmountDecimals ? amount_label(s, typed) : padded(typed, kTreeText);
}

