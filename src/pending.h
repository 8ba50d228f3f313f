// Declarations of operations whose modules have no header yet. Each owner
// moves its block into its own header (and its placeholder out of
// pending.cpp) when the real module lands.
#pragma once
#include <cstdio>

#include "cpu.h"
#include "core_types.h"
#include "source.h"

// parse (sources, include paths)
include_dir *add_include_dir(const char *path);
source *include_file(const char *name);
// The command-line input: opened at the path exactly as given, never searched
// through the include directories (a same-named file in the current or an -I
// directory must not be assembled instead). Otherwise like include_file: the
// source_text gets a null incpath and the path as its name, and the new
// source becomes current. Not found: general message 13, result null.
source *include_input_file(const char *path);
// parse (structures, macros)
int setup_parse();

// resolve
extern int final_pass_flag;  // 1 from the start of the final pass on
void resolve();
void final_pass();
void check_symbols();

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
// A listing file whose writes or fclose fail is the fatal write error
// (report_output(2)), never a silent success.
void emit_listing(const char *name);
void write_dependencies(FILE *f);
