// The core's umbrella header: build configuration, the driver's settings and
// every core module's interface.
#pragma once
#include <cstdint>
#include <cstdio>

#include "cpu.h"
#include "syntax.h"
#include "core_types.h"
#include "error.h"
#include "cpu_interface.h"
#include "syntax_interface.h"
#include "supp.h"
#include "hostpath.h"
#include "symtab.h"
#include "parse.h"
#include "symbol.h"
#include "expr.h"
#include "atom.h"
#include "source.h"
#include "output.h"
#include "listing.h"
#include "dwarf.h"
#include "resolve.h"

constexpr int DEPS_LIST = 1;
constexpr int DEPS_MAKE = 2;

// Driver settings, filled by the option passes and start-up.
extern const char *format_name;
extern int show_banners;
// Picks the block layout in alloc_mem, and free_mem, realloc_mem and free_pages test it again to
// learn how a block was made, so it must not change while heap or page blocks are live: a plain
// malloc block would be taken to have a header before it. When set, 10 bytes on a 64-bit host
// round up to 16, follow a 16-byte header holding that size, and are filled with 0xDD; free_mem
// overwrites them with 0xFF.
extern int debug_mode;
extern char *input_arg;
extern char *input_dir;
extern char *input_file_name;
extern char *input_name;
extern char *output_name;
extern FILE *output_file;
extern char *listing_name;
extern int listing_wanted;
extern int listing_on;
extern int dependency_mode;
extern int dependencies_all;
extern char *depfile_name;
extern int dependencies_only;
extern int unnamed_sections;
extern int ignore_mult_inc;
extern int ignore_case;
extern int omit_symbols;
extern int hide_warnings;
extern int warnings_fail;
extern int error_limit;
extern int pic_mode;
extern int max_macro_recursions;
extern int logical_right_shift;
extern int label_check;
extern taddr instruction_alignment;
extern int dwarf_version;
extern int escapes_enabled;
extern int import_undefined;
extern uint64_t addr_mask;
extern taddr addr_max;
extern taddr addr_min;
extern hash_table *mnemonic_hash;
extern const char *core_banner;

// Accepted listing options that the listing writer does not use.
extern int listing_page_feed;
extern int listing_no_source;
extern int listing_page_length;

void set_output_format(const char *name);
void first_option_pass(int argc, char **argv);
void select_output_module();
void fill_mnemonic_hash();
void second_option_pass(int argc, char **argv);
void parse_pass();
void print_statistics();
void write_output();
// Must not return: the allocation and file_put functions end here after reporting a failure, and
// their callers use the result without a null or error check.
[[noreturn]] void exit_program();
int ruvo_main(int argc, char **argv);
