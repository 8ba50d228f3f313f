// Declarations of operations whose modules have no header yet. Each owner
// moves its block into its own header (and its placeholder out of
// pending.cpp) when the real module lands.
#pragma once
#include <cstdio>

#include "cpu.h"
#include "core_types.h"
#include "source.h"

// listing
struct listing {
  listing *next;
  source *src;
  int line;
  int error;  // shown number of the last message printed for this line
  struct atom *atom;
  section *sec;
  taddr pc;
  char txt[120];  // not NUL-terminated when full
};
extern listing *current_listing;
// Records in reading order; the line reader appends one per line read while
// listing_on is set.
extern listing *listing_list;
extern listing *listing_tail;
// Adds a file opened through the include search to the dependency list.
void record_dependency(const char *name);
// A listing file whose writes or fclose fail is the fatal write error
// (report_output(2)), never a silent success.
void emit_listing(const char *name);
void write_dependencies(FILE *f);
// listing_on := flag && listing_wanted (the list/nolist directives).
void listing_switch(int on);
// Keeps a listing title (a copy of len characters) with the current line.
void listing_set_title(const char *text, int len);
