// The panel generator's list-view labels of every kind: what the person
// types over a label and what the list keeps of it. A column of text takes
// letters, no more than it holds. A column of dates (month, day, year in 8
// digits, no mask) takes a date typed with slashes and a year of four
// digits or two, or as its digits alone, and stores its 8 digits; a date
// out of range, or text that is no date, is refused with the invalid-date
// box. Now and then, headless, a column holds amounts with two decimals in
// 8 digits (drawn with the trees of amounts): the label typed as one is
// read at the column's length, cut with the truncation warning.
//
// Included by gen_model.cpp inside its unnamed namespace, after
// gen_label_kinds.h.
#pragma once

namespace lv_labels {

// A date the column takes, in one of the forms typed, and its stored form
// (a year typed in two digits is 20yy).
std::string valid_date(Rng& rng, std::string& what, std::string& stored) {
    const int form = pick(rng, 4);
    const bool two_digit_year = form == 1 || form == 2;
    const int year = two_digit_year ? 2000 + pick(rng, 100) : 1990 + pick(rng, 40);
    const int month = 1 + pick(rng, 12), day = 1 + pick(rng, days_in(year, month));
    stored = digits(month, 2) + digits(day, 2) + digits(year, 4);
    const std::string yy = digits(year % 100, 2);
    switch (form) {
        case 0: what = "date M/D/YYYY, ";
            return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
        case 1: what = "date MM/DD/YY, "; return digits(month, 2) + "/" + digits(day, 2) + "/" + yy;
        case 2: what = "date MMDDYY, "; return digits(month, 2) + digits(day, 2) + yy;
        default: what = "date MMDDYYYY, "; return stored;
    }
}

// A date whose month or day lies out of range.
std::string date_out_of_range(Rng& rng) {
    switch (pick(rng, 4)) {
        case 0: return "13/" + std::to_string(1 + pick(rng, 28)) + "/2024";
        case 1: return "2/30/2024";
        case 2: return "4/31/" + digits(pick(rng, 100), 2);
        default: return "12/0/2024";
    }
}

}  // namespace lv_labels

// What the person types over the label of `c`, and what it is (for the
// row); for a column of dates `date` is the stored form of the date typed,
// "" when the column refuses it.
std::string lv_label_typed(Rng& rng, const Control& c, std::string& what, std::string& date) {
    const int length = lv_text_length(c);
    date.clear();
    if (numeric_format(c.format)) {
        const std::string typed = numeric_label(rng, what);
        what = "amount " + what;
        return typed;
    }
    if (c.lv_dates) {
        const int r = pick(rng, 3);
        if (r == 0) return lv_labels::valid_date(rng, what, date);
        what = r == 1 ? "date out of range, " : "no date, ";
        return r == 1 ? lv_labels::date_out_of_range(rng) : random_word(rng, kLetters, 1, 4);
    }
    const bool long_label = chance(rng, 30);
    what = long_label ? "over-long label, " : "typing, ";
    return random_word(rng, kLetters, long_label ? length + 1 : 1, long_label ? length + 4 : 4);
}

// The label kept at Enter in its stored form; false when it is refused
// (with the invalid-date box).
bool lv_label_kept(Sim& s, const Control& c, const std::string& typed, const std::string& date, std::string& stored) {
    if (numeric_format(c.format)) {
        stored = amount_label(s, typed);
        return true;
    }
    if (c.lv_dates) {
        if (date.empty()) s.boxes.push_back(masks_model::kInvalidDate);
        stored = date;
        return !date.empty();
    }
    // The label's edit takes no more than the column holds.
    stored = typed.substr(0, std::min(typed.size(), static_cast<size_t>(lv_text_length(c))));
    return true;
}
