// DWARF line information (-dwarf, -dwarf=2): a compilation unit, an address
// range table and a line program, built as ordinary sections of data, space
// and label atoms with relocations, so that every object writer that writes
// sections and relocations writes them too.
//
// The final pass drives it: dwarf_setup before its first section (when
// dwarf_version is not 0), dwarf_add_row after each instruction it
// evaluates, dwarf_end_section after each section, dwarf_close at the end.
// Object writers need nothing special: the sections have the attributes "r"
// (not allocated, no file-space gaps) and names beginning ".debug_"; a
// writer that cannot carry them can ask dwarf_is_debug_section.
#pragma once
#include <cstdint>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

struct include_dir;
struct source_text;

// The run's DWARF state; the caller fills version and producer before
// dwarf_setup.
struct dwarf_state {
  int version;
  const char *producer;  // core_banner up to the blank before its first '('
  section *aranges;
  atom *aranges_length;  // 4-byte unit length, patched by dwarf_close
  section *line_section;
  atom *line_length;  // 4-byte unit length, patched by dwarf_close
  section *ranges;    // version 3 only; null for version 2
  int sequence_count;
  atom *low_pc;   // version 2 only
  atom *high_pc;  // version 2 only
  int address_size;
  int min_insn_length;
  uint8_t default_is_stmt;
  int8_t line_base;
  uint8_t line_range;
  uint8_t opcode_base;
  int const_add_pc_advance;
  int top_line_slot;
  taddr last_address;
  int file;  // the line program's file register
  int line;  // the line program's line register
  int sequence_closed;
  int disabled;  // 1 when setup refused to write DWARF: the other calls do nothing
  // The data atom the line program's rows grow while it is the line
  // section's last one, and the bytes its block has room for.
  struct atom *row_bytes;
  size_t row_bytes_room;
};

// The one state of the run, for the final pass.
extern dwarf_state dwarf_run_state;

// Directory and file tables of the line program's header, rebuilt by
// dwarf_build_file_tables. Positions count from 1; directory 0 is the
// compilation directory.
struct dwarf_dir {
  dwarf_dir *next;
  char *name;
};
struct dwarf_file {
  dwarf_file *next;
  char *name;  // file part of the source's name
  int dir;     // directory index
};
extern dwarf_dir *dwarf_dirs;
extern dwarf_file *dwarf_files;
extern int dwarf_dir_count;
extern int dwarf_file_count;

// The producer text: a new copy of the banner up to the blank before its
// first '(' (the whole banner when it has none).
char *dwarf_producer_name(const char *banner);

// Creates the DWARF sections and writes their headers. Versions 2 and 3 are
// written; a larger one is an error ("unknown option <-dwarf=N>") and no
// DWARF is made; below 2 is an internal error. Flat images (-Fbin, -Fsrec)
// get no DWARF sections at all: they would land inside the image.
void dwarf_setup(dwarf_state *dw, include_dir *dirs, source_text *texts);
// One line-program row for the instruction at the section's current pc;
// file is the 1-based source_text index.
void dwarf_add_row(dwarf_state *dw, section *sec, int file, int line);
// Ends the section's sequence, if one is open.
void dwarf_end_section(dwarf_state *dw, section *sec);
// Terminates the lists and patches the unit lengths.
void dwarf_close(dwarf_state *dw);

void dwarf_build_file_tables(source_text *texts);
void dwarf_emit_set_address(section *line_section, int address_size, symbol *sym);
void dwarf_patch_address(atom *a, int address_size, symbol *sym);

// 1 for a section dwarf_setup made.
int dwarf_is_debug_section(const section *sec);
