// Relocations: the record that tells an output module which bits of a
// section's bytes depend on a symbol, the lists they hang in, and the checks
// made on them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

// Kinds 0 to 16; values above are reserved for backend kinds (none here).
using reloc_type = int;
constexpr reloc_type RELOC_NONE = 0;
constexpr reloc_type RELOC_ABS = 1;
constexpr reloc_type RELOC_PC = 2;
constexpr reloc_type RELOC_GOT = 3;
constexpr reloc_type RELOC_GOTREL = 4;
constexpr reloc_type RELOC_GOTOFF = 5;
constexpr reloc_type RELOC_GLOBDAT = 6;
constexpr reloc_type RELOC_PLT = 7;
constexpr reloc_type RELOC_PLTREL = 8;
constexpr reloc_type RELOC_PLTOFF = 9;
constexpr reloc_type RELOC_SD = 10;
constexpr reloc_type RELOC_UABS = 11;
constexpr reloc_type RELOC_LOCALPC = 12;
constexpr reloc_type RELOC_LOADREL = 13;
constexpr reloc_type RELOC_COPY = 14;
constexpr reloc_type RELOC_JMPSLOT = 15;
constexpr reloc_type RELOC_SECOFF = 16;
constexpr reloc_type LAST_STANDARD_RELOC = RELOC_SECOFF;

// Printed names of kinds 0 to 16, indexed by kind.
extern const char *const reloc_names[LAST_STANDARD_RELOC + 1];

struct reloc {
  size_t byte_offset;  // first byte of the field, from the start of the atom's bytes
  size_t bit_offset;   // first bit of the field within those bytes
  size_t bit_size;
  taddr mask;    // bits of the computed value that go into the field; all ones by default
  taddr addend;  // the whole value without the symbol's unknown part
  struct symbol *symbol;
};

struct reloc_node {
  reloc_node *next;
  struct reloc *reloc;
  reloc_type type;
};

reloc *alloc_reloc();
// Puts a new node at the head of *head; null (and nothing added) for an
// absolute reference to an ABS label, whose address is already final.
reloc_node *add_reloc(reloc_node **head, symbol *sym, taddr addend, reloc_type type,
                      size_t bit_offset, size_t bit_size, size_t byte_offset);
reloc_node *add_masked_reloc(reloc_node **head, symbol *sym, taddr addend, reloc_type type,
                             size_t bit_offset, size_t bit_size, size_t byte_offset, taddr mask);
// 1 when the field's value measures a distance from the place it is stored.
int reloc_is_pcrel(reloc_type type);
int pcrel_needs_reloc(symbol *sym, section *sec);
// GMSG_RELOC_NOT_ALLOWED once for every RELOC_ABS and RELOC_UABS node (-pic).
void check_pic_relocs(reloc_node *first);
taddr reloc_symbol_offset(reloc *r);
// For images whose sections lie at their addresses (the flat formats): every
// pc-relative field of the data atom at that address that refers to a known
// address gets the distance, the addend less the field's own address.
void resolve_pcrel_fields(atom *a, taddr address);
void report_unsupported_reloc(reloc_node *node);
void dump_reloc(FILE *f, reloc_type type, reloc *r);
