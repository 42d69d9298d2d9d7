// A program that runs as a single copy (its MAIN panel asks for one running
// copy), at the display: once, while the program waits in a call, the person
// starts a second copy of it ("second copy <its MAIN panel's name>"). The second copy is refused (its
// first call gives the run-end event, 8010) and brings the first copy to the
// front, where the panel that was active is active again: the person's next
// steps reach it as they would without the second copy. The focus inside it
// and an edit's selection are not followed across the activation.
//
// Included by gen_model.cpp inside its unnamed namespace.
#pragma once

// Drawn for some programs at the display, from the seed alone so that the
// other draws of a program stay as they were.
bool draw_single_copy(uint64_t seed, bool at_display) {
    if (!at_display) return false;
    Rng rng(seed * 0x94D049BB133111EBull + 29);
    return chance(rng, 50);
}

// After a call's event: the second copy, at the start of the steps of the
// next call, once in the program's run. Not drawn beside HOT fields and
// fields with options, whose events follow where the focus was.
void second_copy(Program& p, Sim& s, Rng& rng) {
    if (!p.single_copy || p.script.find("second copy ") != std::string::npos || !chance(rng, 60)) return;
    for (const Control& c : s.controls)
        if (c.hot || c.options) return;
    const Row row{"program", "popup", "a second copy started"};
    if (pending_fault(in_shape(p.shape, row)) && !s.pending) return;
    p.rows.insert(row);
    p.script += "second copy " + single_copy_main(p.seed) + "\n";
    p.log += "the person: a second copy of the program\n";
    s.focus = -1;
    for (Control& c : s.controls) c.selection_known = false;
}
