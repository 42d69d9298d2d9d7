// Entry-point conventions of the panel run time.
//
// Every entry an application may call is an extern "C" function under its
// upper-case name (a hyphen becomes "__", as GnuCOBOL spells it), taking one
// pointer per item in order and returning an int that lands in RETURN-CODE.
// QV_EXPORT makes an entry visible in libqv32.so; entries without it are used
// only inside the library (and by the tests through the static archive).
#pragma once

#define QV_EXPORT __attribute__((visibility("default")))
