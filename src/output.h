// The output-module interface: the driver selects one module by the -F name
// and keeps its banner, writer and option hook.
#pragma once
#include <cstdio>

#include "cpu.h"
#include "core_types.h"

// emit_output: writes the whole file to the stream opened "wb".
using output_emit_t = void (*)(FILE *f, section *first_section, symbol *first_symbol);
// parse_output_option: 1 when the module consumed the whole argument text.
using output_option_t = int (*)(char *opt);

extern const char *output_banner;
extern output_emit_t output_emit_fn;
extern output_option_t output_option_fn;

// A real module stores its three operations and returns 1; a format the build
// lacks stores nothing and returns 0.
int setup_test_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_elf_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_bin_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_srec_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_ruof_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_hunk_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_aout_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_tos_output(const char **banner, output_emit_t *emit, output_option_t *option);
int setup_xfile_output(const char **banner, output_emit_t *emit, output_option_t *option);
