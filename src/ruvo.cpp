// The driver: both option passes, start-up, the phases in order, the output
// phase and the one exit path.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ruvo.h"
#include "outfile.h"

// Runs one assembly from the command line to the exit status. Options are read in two passes: the
// first picks the output format, and the second can then offer options to that format's module.
// ruvo_main runs parsing, resolving, the final pass and the symbol checks in a fixed order before
// it writes anything but the listing. The phases share their state through the globals below, and
// error_count decides whether later ones still run. exit_program closes the output, settles the
// files and turns the counts into the status.
const char *format_name = "test";
int show_banners = 1;
int debug_mode;
char *input_arg;
char *input_dir;
char *input_file_name;
char *input_name;
char *output_name;
FILE *output_file;
char *listing_name;
int listing_wanted;
int listing_on;
int dependency_mode;
int dependencies_all;
char *depfile_name;
int dependencies_only;
int unnamed_sections;
int ignore_mult_inc;
int ignore_case;
int omit_symbols;
int hide_warnings;
int warnings_fail;
int error_limit = 5;
int pic_mode;
int max_macro_recursions = 1000;
int logical_right_shift;
int label_check;
taddr instruction_alignment = 1;
int dwarf_version;
int escapes_enabled;
int import_undefined = 1;
uint64_t addr_mask;
taddr addr_max;
taddr addr_min;
hash_table *mnemonic_hash;
const char *core_banner = "ruvo 1.0 (c) 2026 the ruvo developers";

int listing_page_feed = 1;
int listing_no_source;
int listing_page_length = 40;

const char *output_banner;
// Both pointers are filled by select_output_module and called without a null test, so the
// selection has to come before second_option_pass and write_output.
output_emit_t output_emit_fn;
output_option_t output_option_fn;

namespace {

// "%i": optional sign, then decimal, 0x hex or leading-0 octal. The variable
// keeps its value when no number can be read; out-of-range values saturate.
bool read_int_option(const char *text, int *value) {
  char *end;
  errno = 0;
  long v = strtol(text, &end, 0);
  // Only a text without a leading number fails; what follows a number is ignored, so "12abc"
  // yields 12.
  if (end == text) return false;
  // Where long is wider than int, the plain cast would lose the high bits: 4294967296 would become
  // 0 instead of INT_MAX.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *value = int(v);
  return true;
}

bool starts_with(const char *text, const char *prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

// '@' may open a name but is_define_char does not accept it further on, and digits are allowed
// only after the first character.
bool is_define_start(char c) {
  return c == '_' || c == '$' || c == '.' || c == '@' || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

bool is_define_char(char c) {
  return c == '.' || c == '_' || c == '$' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

uint64_t mask_for_bytes(int bytes) {
  // Shifting a 64-bit value by 64 is undefined, so full width gets its mask without a shift. For 2
  // bytes the last line gives (1 << 16) - 1 = 0xffff.
  if (bytes >= 8) return ~uint64_t(0);
  if (bytes <= 0) return 0;
  return (uint64_t(1) << (8 * bytes)) - 1;
}

// -D: defines the symbol and returns 1, or returns 0 when no name starts
// there; *text is then the argument the later tests look at.
int define_option(int argc, char **argv, int *i, char **text) {
  char *name = argv[*i] + 2;
  if (!*name) {
    if (*i + 1 >= argc) return 0;
    // The separate form "-D NAME" takes the next argument; moving the caller's index keeps the
    // option loop from reading NAME as the input file.
    name = argv[++*i];
    *text = name;
  }
  if (!is_define_start(*name)) return 0;
  char *p = name + 1;
  while (is_define_char(*p)) p++;
  // The name ends at '=' or another character inside the argument, not at a NUL, so it needs a
  // terminated copy. That copy is freed below, so set_expr_symbol must not keep the pointer.
  char *copy = copy_string_n(name, size_t(p - name));
  expr *tree;
  if (*p == '=') {
    p++;
    tree = read_expr(&p);
  } else {
    tree = num_leaf(1);
  }
  // p must have reached the end in both forms. "-DA=1" leaves nothing after the expression, while
  // "-DA-2" takes A as the name, gives it the value 1 and reports the "-2" left over.
  if (*p) report_general(GMSG_OPTION_GARBAGE, 'D');
  set_expr_symbol(copy, tree);
  free_mem(copy);
  return 1;
}

void write_depfile() {
  FILE *f = open_output_file(depfile_name, "w", false);
  write_dependencies(f);
  close_output_file(f);
}

// Every file the run is going to write, checked before the first is opened:
// none may replace a file that was read.
void refuse_outputs_over_inputs() {
  // The fallback names here repeat those in ruvo_main and write_output; a default changed there
  // has to change here too, or the wrong file is checked.
  if (listing_wanted) refuse_output_over_input(listing_name ? listing_name : "a.lst");
  // The listing is checked first because it is written even after errors. The dependency file and
  // the object are written only while no error is counted, so their names need no check then.
  if (error_count) return;
  if (dependency_mode && depfile_name) refuse_output_over_input(depfile_name);
  if (!dependencies_only) refuse_output_over_input(output_name ? output_name : "a.out");
}

}  // namespace

void set_output_format(const char *name) { format_name = name; }

// Handled arguments are emptied in place, and second_option_pass skips empty ones; otherwise they
// would be tested as options a second time.
void first_option_pass(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    char *a = argv[i];
    if (a[0] == '-' && a[1] == 'F') {
      // The name stays inside argv. Clearing a[0] afterwards does not touch the text from a + 2
      // on, so format_name remains valid.
      format_name = a + 2;
      a[0] = '\0';
    } else if (!strcmp(a, "-quiet")) {
      show_banners = 0;
      a[0] = '\0';
    } else if (!strcmp(a, "-debug")) {
      debug_mode = 1;
      a[0] = '\0';
    }
  }
}

void select_output_module() {
  // Stays 0 when no branch matches, so an unknown format name gives the same message as a module
  // whose setup failed.
  int ok = 0;
  const char *n = format_name;
  if (!strcmp(n, "test"))
    ok = setup_test_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "elf"))
    ok = setup_elf_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "bin"))
    ok = setup_bin_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "srec"))
    ok = setup_srec_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "ruof"))
    ok = setup_ruof_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "hunk"))
    ok = setup_hunk_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "aout"))
    ok = setup_aout_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "hunkexe"))
    ok = setup_hunk_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "tos"))
    ok = setup_tos_output(&output_banner, &output_emit_fn, &output_option_fn);
  else if (!strcmp(n, "xfile"))
    ok = setup_xfile_output(&output_banner, &output_emit_fn, &output_option_fn);
  if (!ok) report_general(GMSG_OUTPUT_MODULE_INIT, format_name);
}

void fill_mnemonic_hash() {
  // A table of 1024 buckets keeps the chains of some hundreds of names
  // short and touches 8 KiB at start-up instead of 256 KiB (each page is a
  // fault in a new process); -debug reports collisions against the full one.
  mnemonic_hash = create_hash_table(debug_mode ? 0x8000 : 0x400);
  // Only the first row of each run of equal names is inserted, so rows of one name must be
  // adjacent in the table. With the rows move, move, add, the indices 0 and 2 go in.
  for (unsigned i = 0; i < mnemonic_count;) {
    hash_data data;
    data.idx = i;
    hash_insert(mnemonic_hash, mnemonic_table[i].name, data);
    // Rows of one name mostly share its string; the first letters part
    // most of the others without a call.
    const char *name = mnemonic_table[i].name;
    unsigned j = i + 1;
    for (; j < mnemonic_count; j++) {
      const char *next = mnemonic_table[j].name;
      if (next != name && (next[0] != name[0] || strcmp(next, name))) break;
    }
    i = j;
  }
  if (debug_mode && mnemonic_hash->collisions)
    printf("*** %d mnemonic collisions!!\n", mnemonic_hash->collisions);
}

void second_option_pass(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    char *a = argv[i];
    if (!*a) continue;
    if (*a != '-') {
      if (input_arg) report_general(GMSG_MULTIPLE_INPUTS);
      input_arg = a;
      continue;
    }
    bool has_next = i + 1 < argc;
    // Without a following argument the test fails and "-o" falls through to the handlers and the
    // unknown-option report at the end.
    if (!strcmp(a, "-o") && has_next) {
      if (output_name) report_general(GMSG_OPTION_TWICE, "-o");
      output_name = argv[++i];
      continue;
    }
    if (!strcmp(a, "-L") && has_next) {
      if (listing_name) report_general(GMSG_OPTION_TWICE, "-L");
      listing_wanted = 1;
      listing_on = 1;
      listing_name = argv[++i];
      continue;
    }
    if (!strcmp(a, "-Lnf")) {
      listing_page_feed = 0;
      continue;
    }
    if (!strcmp(a, "-Lns")) {
      listing_no_source = 1;
      continue;
    }
    if (starts_with(a, "-Ll")) {
      read_int_option(a + 3, &listing_page_length);
      continue;
    }
    if (starts_with(a, "-D")) {
      // On failure a may already be the following argument, and the tests below then look at that
      // one.
      if (define_option(argc, argv, &i, &a)) continue;
    }
    if (starts_with(a, "-I")) {
      if (a[2]) {
        add_include_dir(a + 2);
        continue;
      }
      if (i + 1 < argc) {
        add_include_dir(argv[++i]);
        continue;
      }
    }
    if (starts_with(a, "-depend=") || starts_with(a, "-dependall=")) {
      const char *value = strchr(a, '=') + 1;
      // Index 7 is the first character after "-depend": '=' in the short form, 'a' in
      // "-dependall=".
      dependencies_all = a[7] == 'a';
      if (!strcmp(value, "list")) {
        dependency_mode = DEPS_LIST;
        continue;
      }
      if (!strcmp(value, "make")) {
        dependency_mode = DEPS_MAKE;
        continue;
      }
    }
    if (!strcmp(a, "-depfile") && i + 1 < argc) {
      if (depfile_name) report_general(GMSG_OPTION_TWICE, "-depfile");
      depfile_name = argv[++i];
      continue;
    }
    if (!strcmp(a, "-unnamed-sections")) {
      unnamed_sections = 1;
      continue;
    }
    if (!strcmp(a, "-ignore-mult-inc")) {
      ignore_mult_inc = 1;
      continue;
    }
    if (!strcmp(a, "-nocase")) {
      ignore_case = 1;
      continue;
    }
    if (!strcmp(a, "-nosym")) {
      omit_symbols = 1;
      continue;
    }
    if (starts_with(a, "-nowarn=")) {
      int n;
      if (read_int_option(a + 8, &n)) suppress_warning(n);
      continue;
    }
    if (!strcmp(a, "-w")) {
      hide_warnings = 1;
      continue;
    }
    if (!strcmp(a, "-wfail")) {
      warnings_fail = 1;
      continue;
    }
    if (starts_with(a, "-maxerrors=")) {
      read_int_option(a + 11, &error_limit);
      continue;
    }
    if (!strcmp(a, "-pic")) {
      pic_mode = 1;
      continue;
    }
    if (starts_with(a, "-maxmacrecurs=")) {
      read_int_option(a + 14, &max_macro_recursions);
      continue;
    }
    if (!strcmp(a, "-unsshift")) {
      logical_right_shift = 1;
      continue;
    }
    if (!strcmp(a, "-chklabels")) {
      label_check = 1;
      continue;
    }
    if (!strcmp(a, "-noialign")) {
      instruction_alignment = 1;
      continue;
    }
    if (starts_with(a, "-dwarf")) {
      if (a[6] == '=')
        read_int_option(a + 7, &dwarf_version);
      else
        dwarf_version = 3;
      continue;
    }
    // The modules see an argument only after the options above, so a core option of the same
    // spelling wins. A nonzero result means the module took it.
    if (parse_cpu_option(a)) continue;
    if (parse_syntax_option(a)) continue;
    if (output_option_fn(a)) continue;
    if (!strcmp(a, "-esc")) {
      escapes_enabled = 1;
      continue;
    }
    if (!strcmp(a, "-noesc")) {
      escapes_enabled = 0;
      continue;
    }
    // This matches anything that begins with "-x", so it must stay behind the module handlers, or
    // their own options with that start would never reach them.
    if (starts_with(a, "-x")) {
      import_undefined = 0;
      continue;
    }
    report_general(GMSG_UNKNOWN_OPTION, a);
  }
}

void parse_pass() {
  parse_lines();
  // Only the switch is cleared; listing_wanted keeps the request, which ruvo_main still needs for
  // the later phases.
  listing_on = 0;
}

void print_statistics() {
  printf("\n");
  for (section *s = section_list; s; s = s->next) {
    // Masking the difference as well keeps the size right when pc wraps to the top of the address
    // space: with 16-bit addresses, org 0xff00 and pc 0x10000 give 0 - 0xff00, masked to 0x100, or
    // 256 bytes.
    uint64_t size = ((uint64_t(taddr_unsigned(s->pc)) & addr_mask) -
                     (uint64_t(taddr_unsigned(s->org)) & addr_mask)) &
                    addr_mask;
    printf("%s(%s%lu):\t%12llu byte%c\n", s->name, s->attr,
           static_cast<unsigned long>(uint32_t(taddr_unsigned(s->align))),
           static_cast<unsigned long long>(size), size == 1 ? ' ' : 's');
  }
}

void write_output() {
  if (!output_name) output_name = copy_string("a.out");
  // Kept in the global so that exit_program can close it, also when the run ends while the module
  // is still writing.
  output_file = open_output_file(output_name, "wb", false);
  output_emit_fn(output_file, section_list, symbol_list);
}

// Does not return; ruvo_main relies on that where it calls this after errors or after printing
// dependencies, since the object would be written next.
void exit_program() {
  if (output_file) {
    // Cleared first: a write error reported here comes back through this path.
    FILE *f = output_file;
    output_file = nullptr;
    // After a counted error the file is dropped anyway; a failed close must
    // not print a second write error behind the writer's own.
    if (!error_count) close_output_file(f);
  }
  // Outputs are renamed into place only now: a failed run replaced nothing.
  settle_output_files();
  // The dump sizes atoms again; a message it raises that ends the run (the
  // error limit) comes back here and must not dump a second time.
  static bool dumping = false;
  if (debug_mode && !dumping) {
    dumping = true;
    printf("Sections:\n");
    for (section *s = section_list; s; s = s->next) dump_section(stdout, s);
    printf("Symbols:\n");
    dump_symbols(stdout, symbol_list);
  }
  fflush(stdout);
  std::exit(error_count || (warnings_fail && warning_count) ? 1 : 0);
}

int ruvo_main(int argc, char **argv) {
  first_option_pass(argc, argv);
  select_output_module();
  fill_mnemonic_hash();
  add_include_dir("");
  // The largest and smallest signed values of taddr: for 32 bits, 0xffffffff >> 1 is 0x7fffffff,
  // and its complement 0x80000000 is the minimum.
  addr_max = taddr(~taddr_unsigned(0) >> 1);
  addr_min = taddr(~taddr_unsigned(addr_max));
  addr_mask = mask_for_bytes(bytes_per_taddr);
  instruction_alignment = 1;
  // Has to precede the second option pass, where -D already defines symbols.
  if (!setup_symbol_tables()) report_general(GMSG_MODULE_INIT, "symbol");
  if (show_banners)
    printf("%s\n%s\n%s\n%s\n", core_banner, cpu_banner, syntax_banner, output_banner);

  second_option_pass(argc, argv);
  // Computed again because the CPU module's option handler has run since; a changed
  // bytes_per_taddr would otherwise leave the old mask in use.
  addr_mask = mask_for_bytes(bytes_per_taddr);
  dependencies_only = dependency_mode && !depfile_name;
  mark_run_sources = debug_mode || strcmp(format_name, "test") == 0;
  // Set only when sources are not marked. With -dwarf and elf output, sources is 0 and rows and
  // lines are 1; with -debug added, sources is 1 and rows 0.
  mark_run_rows = dwarf_version && !mark_run_sources;
  mark_run_lines = listing_wanted || mark_run_sources || mark_run_rows;

  if (!input_arg) report_general(GMSG_NO_INPUT);
  char *file_part = path_file_part(input_arg);
  if (file_part != input_arg) {
    // The length is the distance to the file part, so "src/a.s" gives "src/", separator included.
    input_dir = copy_string_n(input_arg, size_t(file_part - input_arg));
    add_include_dir(input_dir);
  }
  // Opened where the command line says, not searched by its file part.
  if (include_input_file(input_arg)) {
    input_file_name = file_part;
    input_name = input_arg;
  }

  get_internal_symbol("__RUVO");
  if (!setup_parse()) report_general(GMSG_MODULE_INIT, "parse");
  if (!setup_syntax()) report_general(GMSG_MODULE_INIT, "syntax");
  if (!setup_cpu()) report_general(GMSG_MODULE_INIT, "cpu");

  parse_pass();
  // A wanted listing keeps both passes running after errors, since emit_listing is called in that
  // case too.
  if (!error_count || listing_wanted) resolve();
  if (!error_count || listing_wanted) final_pass();
  check_symbols();
  refuse_outputs_over_inputs();
  if (listing_wanted) emit_listing(listing_name ? listing_name : "a.lst");
  if (error_count) exit_program();

  if (dependency_mode && !depfile_name) {
    write_dependencies(stdout);
    // Output to stdout is buffered, so a failed write may show only at the flush; it is reported
    // before the exit status is formed.
    if (fflush(stdout) != 0 || ferror(stdout)) report_output(OMSG_WRITE_ERROR);
    exit_program();
  }
  if (show_banners) print_statistics();
  if (depfile_name && dependency_mode) write_depfile();
  write_output();
  exit_program();
}
