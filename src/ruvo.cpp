// Placeholder until the driver lands.
#include "ruvo.h"
#include <cstdlib>
const char *format_name = "test";
int show_banners = 1;
int debug_mode;
char *input_arg, *input_dir, *input_file_name, *input_name, *output_name;
FILE *output_file;
char *listing_name;
int listing_wanted, listing_on, dependency_mode, dependencies_all;
char *depfile_name;
int dependencies_only, unnamed_sections, ignore_mult_inc, ignore_case, omit_symbols, hide_warnings,
    warnings_fail;
int error_limit = 5;
int pic_mode;
int max_macro_recursions = 1000;
int logical_right_shift, label_check;
taddr instruction_alignment = 1;
int dwarf_version, escapes_enabled;
int import_undefined = 1;
uint64_t addr_mask;
taddr addr_max, addr_min;
hash_table *mnemonic_hash;
const char *core_banner = "ruvo 0.1 (c) 2026 ruvo developers";
void exit_program() { std::exit(error_count ? 1 : 0); }
int ruvo_main(int, char **) { exit_program(); }
