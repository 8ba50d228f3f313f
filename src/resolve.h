// The passes after parsing: resolve (sizes and label addresses to a fixed
// point, per section), the final pass (finished bytes, relocations and the
// checks that need final addresses) and check_symbols (the symbols' final
// form, undefined and unreferenced imports).
#pragma once
#include <cstdint>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

// 0 while resolve runs, 1 from the start of the final pass on; the atom
// sizer reads it.
extern int final_pass_flag;
// 1 at the start of every resolve pass; cleared when a label moves or an
// atom's size changes in that pass.
extern int resolve_stable;

// One symbolic debugging entry, made from an ATOM_NLIST atom in the final
// pass; the a.out and ELF writers read the list.
struct stabs_record {
  stabs_record *next;
  char *name;  // may be null
  int type;
  int other;
  int desc;
  symbol *base;  // null: the value is absolute
  taddr value;
};

extern stabs_record *stabs_list;
extern stabs_record *stabs_list_tail;

// Passes per section before the fast-pass limit is first reached, and the
// last pass that may still change something.
constexpr int RESOLVE_FAST_PASSES = 200;
constexpr int RESOLVE_MAX_PASSES = 999;
// Slow passes in which an atom may change its size before it is sized with
// the section's resolve-warning flag.
constexpr uint32_t RESOLVE_WARN_CHANGES = 5;

void resolve();
void resolve_section(section *sec);
void final_pass();
void check_symbols();
