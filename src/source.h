// The records of the input side: files read into memory, include
// directories and the stack of sources being read (files, macro expansions,
// repeat bodies).
#pragma once
#include <cstddef>

#include "cpu.h"
#include "syntax.h"
#include "core_types.h"
#include "line_index.h"

struct macro_arg;

// Slots for bound macro arguments; the extra last slot holds the repeat
// variable's current value.
constexpr int max_macro_args = MAX_MACRO_ARGS;

// One include directory, never freed.
struct include_dir {
  include_dir *next;
  char *path;   // host form, ends in the separator unless empty (= current dir)
  int compdir;  // 1 once a file was found below the input file's directory
};

// One file read into memory once, never freed.
struct source_text {
  source_text *next;
  include_dir *incpath;  // directory it was found through; null for an absolute name
  int index;             // 1 for the first file read
  char *name;            // host form
  char *text;            // the bytes, an appended line feed (counted) and a NUL (not counted)
  size_t size;
  int compdir;  // 1 when found below the input file's directory joined with incpath
  bool plain_text;  // no CR and no NUL in the text
  line_index lines;  // empty until a message echoes one of its lines
};

// One input being read: a file, a macro expansion or a repeat body. The
// 4-byte fields go in pairs: every expansion keeps its record to the end.
struct source {
  source *parent;
  source_text *srcfile;  // null for macro expansions and repeat bodies
  char *name;
  char *text;
  int parent_line;  // the parent's line when this source was entered
  int size;
  source *defsrc;  // where an expansion's body was defined
  struct macro *macro;
  int defline;
  int repeat;  // passes still to read, counting the current one
  char *irpname;
  macro_arg *irpvals;
  macro_arg *argnames;
  int cond_level;
  int num_params;  // -1 for a source that is no macro expansion
  // max_macro_args + 1 slots while the source is being read; given back at
  // its end, since a finished source is kept only for the message chains.
  char **param;
  int *param_len;
#if HAVE_PARAM_QUALIFIERS
  char *qual;
  int qual_len;
  int num_quals;
#endif
  char *srcptr;  // start of the next line
  char *linebuf;  // first byte always NUL, the line starts at the second
  unsigned id;
  int line;      // line last read, from 1; 0 before the first
  unsigned bufsize;
  bool plain_text;  // text holds no CR and no NUL: lines end at the next LF
#if HAVE_REPEAT_COUNTER
  int reptcnt;
#endif
};

extern source *current_source;
extern source_text *source_text_list;
extern int source_text_count;
extern include_dir *include_dir_list;
extern unsigned source_count;

// Gives the pages of mapped source texts back to the system; they come back
// from their files when read again. Called now and then while reading.
void release_source_pages();
// The same for the whole pages of a mapped text from from up to to, both in
// its text: the lines there are done with. Safe beside readers of the text.
void release_source_range(const char *from, const char *to);
