// The listing file (-L) and the dependency list (-depend=, -dependall=):
// the per-line records the line reader makes, the listing switches the
// directives flip, and the two writers the driver calls at the end.
#pragma once
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

// One record per source line read while listing_on is set.
struct listing {
  listing *next;
  source *src;
  int line;
  int error;  // shown number of the last message printed for this line
  struct atom *atom;  // first atom made from the line, or null
  uint32_t run_offset;  // where the line's bytes start in atom, a run of settled code
  uint32_t run_mark;    // index of the line's first mark in that run (0: not known)
  section *sec;       // that atom's section, set by the final pass
  taddr pc;           // that atom's address, set by the final pass
  uint8_t txt_len;    // bytes of txt that hold the line
  // Not NUL-terminated when full; a record may be allocated only as far as
  // its text and NUL reach.
  char txt[120];
};

// Room for a record of size bytes (8-byte aligned, not cleared). Records
// are kept in large blocks of their own and freed all at once when the
// listing is written: taken from the pools they would share pages with the
// symbols and atoms made from the same lines, and every later walk over
// those would touch twice the memory.
listing *new_listing_record(size_t size);

// The record messages and appended atoms are attributed to.
extern listing *current_listing;
// Records in reading order; the line reader appends one per line read while
// listing_on is set.
extern listing *listing_list;
extern listing *listing_tail;

// Titles kept by listing_set_title, with the line each was given on; the
// listing format does not print them.
extern char **listing_titles;
extern int *listing_title_lines;
extern int listing_title_count;

// One file opened through the include search, in first-opened order.
struct dependency {
  dependency *next;
  char *name;  // own copy
};
extern dependency *dependency_list;
extern dependency *dependency_tail;

// listing_on := flag && listing_wanted (the list/nolist directives).
void listing_switch(int on);
// The list and nolist directives: listing_switch, the statement unread.
void directive_list(char *);
void directive_nolist(char *);
// Keeps a listing title (a copy of len characters) with the current line.
void listing_set_title(const char *text, int len);
// Writes the listing file and frees the records. A listing file whose writes
// or fclose fail is the fatal write error, never a silent success.
void emit_listing(const char *name);

// Adds a file opened through the include search to the dependency list
// (nothing without a dependency mode; a leading "./" is dropped; once each).
void record_dependency(const char *name);
// The list in the -depend= form: one name per line, or one make rule.
void write_dependencies(FILE *f);
// The make form's target and prerequisite texts, escaped as make reads them.
void write_make_name(FILE *f, const char *name, bool target);
