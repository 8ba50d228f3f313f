// DWARF line information: the compilation unit, the address ranges and the
// line program, appended as data atoms to sections of their own.
#include "dwarf.h"

#include <cstring>

#include "reloc.h"
#include "ruvo.h"

dwarf_state dwarf_run_state;
dwarf_dir *dwarf_dirs;
dwarf_file *dwarf_files;
int dwarf_dir_count;
int dwarf_file_count;

namespace {

constexpr const char *module_name = "dwarf";

// DW_LNS_* and DW_LNE_* opcodes of the line program.
constexpr uint8_t lns_copy = 1;
constexpr uint8_t lns_advance_pc = 2;
constexpr uint8_t lns_advance_line = 3;
constexpr uint8_t lns_set_file = 4;
constexpr uint8_t lns_const_add_pc = 8;
constexpr uint8_t lne_end_sequence = 1;
constexpr uint8_t lne_set_address = 2;

constexpr uint8_t standard_opcode_lengths[9] = {0, 1, 1, 1, 1, 0, 0, 0, 1};

// The compile-unit abbreviation after its code: DW_TAG_compile_unit without
// children, then (attribute, form) pairs up to the closing 0, 0.
constexpr uint8_t abbrev_v3[] = {0x11, 0x00, 0x25, 0x08, 0x13, 0x05, 0x03, 0x08,
                                 0x1b, 0x08, 0x10, 0x06, 0x55, 0x06, 0x00, 0x00};
constexpr uint8_t abbrev_v2[] = {0x11, 0x00, 0x25, 0x08, 0x13, 0x05, 0x03, 0x08, 0x1b,
                                 0x08, 0x10, 0x06, 0x11, 0x01, 0x12, 0x01, 0x00, 0x00};
static_assert(sizeof abbrev_v3 == 16 && sizeof abbrev_v2 == 18);

constexpr uint16_t lang_mips_assembler = 0x8001;

section *info_section;
section *abbrev_section;
// Every section dwarf_setup made, for dwarf_is_debug_section.
section *debug_sections[5];

uint64_t all_ones(int n) { return n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1; }

uint64_t address_of(taddr value) { return uint64_t(taddr_unsigned(value)); }

// n bytes of the value in target byte order, as one data atom.
atom *put_value(section *sec, size_t n, taddr align, uint64_t value) {
  data_block *db = new_data_block();
  db->size = n;
  db->data = static_cast<uint8_t *>(alloc_mem(n));
  write_value(RUVO_BIG_ENDIAN, db->data, n, value);
  atom *a = make_data_atom(db, align);
  append_atom(sec, a);
  return a;
}

void put_byte(section *sec, uint8_t b) { put_value(sec, 1, 1, b); }

void put_string(section *sec, const char *text) {
  append_bytes_atom(sec, reinterpret_cast<const uint8_t *>(text), strlen(text) + 1);
}

// The field's bytes hold the symbol's value; the relocation lets the linker
// move it. Addresses of absolute (org) code are final: no relocation.
void relocate_to(atom *a, symbol *sym, size_t bits) {
  if (sym->flags & ABS) return;
  add_reloc(&a->content.data->relocs, sym, sym->value, RELOC_ABS, 0, bits, 0);
}

atom *put_address(section *sec, size_t n, taddr align, symbol *sym) {
  atom *a = put_value(sec, n, align, address_of(sym->value));
  relocate_to(a, sym, n * 8);
  return a;
}

// A label at the section's start, where its atoms begin (org for an org
// section, 0 for any other).
symbol *start_label(section *sec) {
  symbol *sym = make_temp_label(sec);
  sym->value = sec->org;
  return sym;
}

void patch_length(atom *a, section *sec) {
  uint64_t size = address_of(get_section_size(sec));
  write_value(RUVO_BIG_ENDIAN, a->content.data->data, 4, size - 4);
}

void overwrite_address(atom *a, int address_size, uint64_t value) {
  write_value(RUVO_BIG_ENDIAN, a->content.data->data, size_t(address_size), value);
  a->content.data->relocs = nullptr;
}

// Formats that place every section's bytes at its address in one image,
// where unallocated debugging sections would overwrite or pad the program.
bool flat_image_format() { return !strcmp(format_name, "bin") || !strcmp(format_name, "srec"); }

section *make_debug_section(const char *name, int align) {
  // -unnamed-sections would fold them into the program's own section.
  int unnamed = unnamed_sections;
  unnamed_sections = 0;
  section *sec = create_section(name, "r", align);
  unnamed_sections = unnamed;
  return sec;
}

}  // namespace

char *dwarf_producer_name(const char *banner) {
  const char *paren = strchr(banner, '(');
  size_t n = paren ? size_t(paren - banner) : strlen(banner);
  if (paren && n > 0 && banner[n - 1] == ' ') n--;
  return copy_string_n(banner, n);
}

int dwarf_is_debug_section(const section *sec) {
  for (const section *s : debug_sections)
    if (sec && sec == s) return 1;
  return 0;
}

void dwarf_build_file_tables(source_text *texts) {
  dwarf_dirs = nullptr;
  dwarf_files = nullptr;
  dwarf_dir_count = 0;
  dwarf_file_count = 0;
  dwarf_dir **dir_tail = &dwarf_dirs;
  dwarf_file **file_tail = &dwarf_files;
  for (source_text *st = texts; st; st = st->next) {
    const char *prefix = "";
    const char *path = "";
    if (st->incpath) {
      if (st->compdir) {
        if (!input_dir) internal_error(91, module_name);
        prefix = input_dir;
      }
      path = st->incpath->path;
    }
    const char *file_part = path_file_part(st->name);
    size_t lp = strlen(prefix), ld = strlen(path), ln = size_t(file_part - st->name);
    char *text = static_cast<char *>(alloc_mem(lp + ld + ln + 1));
    memcpy(text, prefix, lp);
    memcpy(text + lp, path, ld);
    memcpy(text + lp + ld, st->name, ln);
    text[lp + ld + ln] = '\0';

    int dir_index = 0;
    if (*text) {
      char *stripped = strip_path_separator(text);
      int pos = 1;
      dwarf_dir *d = dwarf_dirs;
      // Directories name host paths: compared by the host's rule.
      for (; d && compare_file_names(d->name, stripped) != 0; d = d->next) pos++;
      if (d) {
        free_mem(stripped);
      } else {
        d = static_cast<dwarf_dir *>(alloc_zeroed(sizeof(dwarf_dir)));
        d->name = stripped;
        *dir_tail = d;
        dir_tail = &d->next;
        if (++dwarf_dir_count != pos) internal_error(118, module_name);
      }
      dir_index = pos;
    }
    free_mem(text);

    dwarf_file *f = static_cast<dwarf_file *>(alloc_zeroed(sizeof(dwarf_file)));
    f->name = copy_string(file_part);
    f->dir = dir_index;
    *file_tail = f;
    file_tail = &f->next;
    if (++dwarf_file_count != st->index) internal_error(135, module_name);
  }
}

void dwarf_emit_set_address(section *line_section, int address_size, symbol *sym) {
  put_byte(line_section, 0);
  put_byte(line_section, uint8_t(address_size + 1));
  put_byte(line_section, lne_set_address);
  put_address(line_section, size_t(address_size), 1, sym);
}

void dwarf_patch_address(atom *a, int address_size, symbol *sym) {
  overwrite_address(a, address_size, address_of(sym->value));
  relocate_to(a, sym, size_t(address_size) * 8);
}

void dwarf_setup(dwarf_state *dw, include_dir *, source_text *texts) {
  if (!dw->version) dw->version = dwarf_version;
  if (!dw->producer) dw->producer = dwarf_producer_name(core_banner);
  dw->disabled = 1;
  if (dw->version < 2) internal_error(161, module_name);
  if (dw->version > 3) {
    // Only the layouts of versions 2 and 3 are written; a later version's
    // number over a version-3 layout would mislead every reader.
    char option[32];
    snprintf(option, sizeof option, "-dwarf=%d", dw->version);
    report_general(GMSG_UNKNOWN_OPTION, option);
    return;
  }
  if (flat_image_format()) return;
  dw->disabled = 0;

  const int A = bytes_per_taddr;
  dw->address_size = A;
  dw->min_insn_length = 1;
  dw->default_is_stmt = 1;
  dw->line_base = -8;
  dw->line_range = 16;
  dw->opcode_base = 10;
  dw->const_add_pc_advance = (255 - dw->opcode_base) / dw->line_range;
  dw->top_line_slot = 255 - dw->opcode_base - dw->const_add_pc_advance * dw->line_range;
  dw->sequence_count = 0;
  dw->low_pc = dw->high_pc = nullptr;
  dw->last_address = 0;
  dw->file = dw->line = 1;

  // Created first, in the order they are listed, so that each can be
  // pointed at from the ones before it.
  dw->aranges = make_debug_section(".debug_aranges", 1);
  info_section = make_debug_section(".debug_info", 1);
  abbrev_section = make_debug_section(".debug_abbrev", 1);
  dw->ranges = dw->version >= 3 ? make_debug_section(".debug_ranges", 2 * A) : nullptr;
  dw->line_section = make_debug_section(".debug_line", 1);
  debug_sections[0] = dw->aranges;
  debug_sections[1] = info_section;
  debug_sections[2] = abbrev_section;
  debug_sections[3] = dw->ranges;
  debug_sections[4] = dw->line_section;
  symbol *info_start = start_label(info_section);
  symbol *abbrev_start = start_label(abbrev_section);
  symbol *line_start = start_label(dw->line_section);
  symbol *ranges_start = dw->ranges ? start_label(dw->ranges) : nullptr;

  // The address-range table's header: this table layout is version 2 in
  // DWARF 2 and 3 alike.
  dw->aranges_length = put_value(dw->aranges, 4, 1, 0);
  put_value(dw->aranges, 2, 1, 2);
  put_address(dw->aranges, 4, 1, info_start);
  put_byte(dw->aranges, uint8_t(A));
  put_byte(dw->aranges, 0);

  section *info = info_section;
  atom *info_length = put_value(info, 4, 1, 0);
  put_value(info, 2, 1, uint64_t(dw->version));
  put_address(info, 4, 1, abbrev_start);
  put_byte(info, uint8_t(A));
  append_uleb128_atom(info, 1);
  size_t plen = strlen(dw->producer), clen = strlen(cpu_name);
  char *producer = static_cast<char *>(alloc_mem(plen + clen + 2));
  memcpy(producer, dw->producer, plen);
  producer[plen] = ' ';
  memcpy(producer + plen + 1, cpu_name, clen + 1);
  put_string(info, producer);
  free_mem(producer);
  put_value(info, 2, 1, lang_mips_assembler);
  put_string(info, input_name ? input_name : "");
  put_string(info, current_work_dir());
  put_address(info, 4, 1, line_start);
  if (dw->version >= 3) {
    put_address(info, 4, 1, ranges_start);
  } else {
    dw->low_pc = put_value(info, size_t(A), 1, 0);
    dw->high_pc = put_value(info, size_t(A), 1, all_ones(A));
  }
  append_uleb128_atom(info, 0);
  patch_length(info_length, info);

  append_uleb128_atom(abbrev_section, 1);
  if (dw->version >= 3)
    append_bytes_atom(abbrev_section, abbrev_v3, sizeof abbrev_v3);
  else
    append_bytes_atom(abbrev_section, abbrev_v2, sizeof abbrev_v2);
  append_uleb128_atom(abbrev_section, 0);

  if (dw->ranges) {
    // Base-address selection: the entries hold addresses, not offsets.
    put_value(dw->ranges, size_t(A), A, all_ones(A));
    put_value(dw->ranges, size_t(A), A, 0);
  }

  section *line = dw->line_section;
  dw->line_length = put_value(line, 4, 1, 0);
  put_value(line, 2, 1, uint64_t(dw->version));
  atom *header_length = put_value(line, 4, 1, 0);
  put_byte(line, uint8_t(dw->min_insn_length));
  put_byte(line, dw->default_is_stmt);
  put_byte(line, uint8_t(dw->line_base));
  put_byte(line, dw->line_range);
  put_byte(line, dw->opcode_base);
  append_bytes_atom(line, standard_opcode_lengths, sizeof standard_opcode_lengths);
  dwarf_build_file_tables(texts);
  for (dwarf_dir *d = dwarf_dirs; d; d = d->next) put_string(line, d->name);
  put_byte(line, 0);
  for (dwarf_file *f = dwarf_files; f; f = f->next) {
    put_string(line, f->name);
    append_uleb128_atom(line, uint64_t(f->dir));
    append_uleb128_atom(line, 0);
    append_uleb128_atom(line, 0);
  }
  put_byte(line, 0);
  write_value(RUVO_BIG_ENDIAN, header_length->content.data->data, 4,
              address_of(get_section_size(line)) - 10);

  dw->sequence_closed = 1;
}

namespace {

// Rows are bytes without relocations, most of them one special opcode: they
// are added to one growing data atom at the end of the line section rather
// than an atom each, so that line tables cost little per instruction.
void put_row_bytes(dwarf_state *dw, const uint8_t *bytes, size_t n) {
  section *ls = dw->line_section;
  atom *a = dw->row_bytes;
  if (!a || ls->last != a) {
    data_block *db = new_data_block();
    dw->row_bytes_room = 64;
    db->data = static_cast<uint8_t *>(alloc_mem(dw->row_bytes_room));
    a = make_data_atom(db, 1);
    append_atom(ls, a);
    dw->row_bytes = a;
  }
  data_block *db = a->content.data;
  if (db->size + n > dw->row_bytes_room) {
    while (db->size + n > dw->row_bytes_room) dw->row_bytes_room *= 2;
    db->data = static_cast<uint8_t *>(realloc_mem(db->data, dw->row_bytes_room));
  }
  memcpy(db->data + db->size, bytes, n);
  db->size += n;
  a->last_size += n;
  ls->pc = taddr(taddr_unsigned(taddr_unsigned(ls->pc) + n));
}

void put_row_byte(dwarf_state *dw, uint8_t b) { put_row_bytes(dw, &b, 1); }

void put_row_uleb(dwarf_state *dw, uint64_t value) {
  uint8_t bytes[10];
  put_row_bytes(dw, bytes, write_uleb128(bytes, value));
}

void put_row_sleb(dwarf_state *dw, int64_t value) {
  uint8_t bytes[10];
  put_row_bytes(dw, bytes, write_sleb128(bytes, value));
}

}  // namespace

void dwarf_add_row(dwarf_state *dw, section *sec, int file, int line) {
  if (dw->disabled) return;
  if (file == 0 || line == 0) internal_error(386, module_name);
  const int A = dw->address_size;
  section *ls = dw->line_section;
  taddr pc = sec->pc;

  if (dw->sequence_closed) {
    dw->sequence_closed = 0;
    dw->sequence_count++;
    dw->file = 1;
    dw->line = 1;
    symbol *start = start_label(sec);

    // Every address range starts at a multiple of twice the address size.
    atom *pad = make_space_atom(num_leaf(0), 1, nullptr);
    set_atom_align(pad, 2 * A);
    append_atom(dw->aranges, pad);
    put_address(dw->aranges, size_t(A), A, start);

    if (dw->version == 2) {
      if (dw->sequence_count == 1)
        dwarf_patch_address(dw->low_pc, A, start);
      else
        overwrite_address(dw->low_pc, A, 0);
    } else {
      put_address(dw->ranges, size_t(A), A, start);
    }

    dw->last_address = pc;
    dwarf_emit_set_address(ls, A, make_temp_label(sec));
    if (file != dw->file) {
      put_row_byte(dw, lns_set_file);
      put_row_uleb(dw, uint64_t(file));
      dw->file = file;
    }
    if (line != dw->line) {
      put_row_byte(dw, lns_advance_line);
      put_row_sleb(dw, int64_t(line) - 1);
    }
    put_row_byte(dw, lns_copy);
    dw->line = line;
    return;
  }

  if (file != dw->file) {
    put_row_byte(dw, lns_set_file);
    put_row_uleb(dw, uint64_t(file));
    dw->file = file;
  }
  int64_t delta = int64_t(taddr(taddr_unsigned(taddr_unsigned(pc) - taddr_unsigned(dw->last_address))));
  uint64_t d;
  if (delta < 0) {
    // Code placed below the previous row (inside a relocated org): the
    // address is set anew rather than advanced by a negative amount.
    dwarf_emit_set_address(ls, A, make_temp_label(sec));
    d = 0;
  } else {
    d = uint64_t(delta) / uint64_t(dw->min_insn_length);
  }
  const uint64_t step = uint64_t(dw->const_add_pc_advance);
  if (d > step) {
    if (d - step > step) {
      put_row_byte(dw, lns_advance_pc);
      put_row_uleb(dw, d);
      d = 0;
    } else {
      put_row_byte(dw, lns_const_add_pc);
      d -= step;
    }
  }
  int64_t ld = int64_t(line) - int64_t(dw->line);
  if (ld < dw->line_base || ld >= dw->line_base + dw->line_range) {
    put_row_byte(dw, lns_advance_line);
    put_row_sleb(dw, ld);
    ld = 0;
  }
  uint64_t special = uint64_t(ld - dw->line_base) + dw->line_range * d + dw->opcode_base;
  if (special > 255) {
    // An advance of exactly 15 with a line step above -3 has no special
    // opcode: the address goes first on its own.
    put_row_byte(dw, lns_advance_pc);
    put_row_uleb(dw, d);
    special = uint64_t(ld - dw->line_base) + dw->opcode_base;
  }
  put_row_byte(dw, uint8_t(special));
  dw->last_address = pc;
  dw->line = line;
}

void dwarf_end_section(dwarf_state *dw, section *sec) {
  if (dw->disabled || dw->sequence_closed) return;
  const int A = dw->address_size;
  symbol *end = make_temp_label(sec);
  dwarf_emit_set_address(dw->line_section, A, end);
  put_byte(dw->line_section, 0);
  put_byte(dw->line_section, 1);
  put_byte(dw->line_section, lne_end_sequence);
  dw->sequence_closed = 1;

  put_value(dw->aranges, size_t(A), A, address_of(get_section_size(sec)));

  if (dw->version == 2) {
    if (dw->sequence_count == 1)
      dwarf_patch_address(dw->high_pc, A, end);
    else
      overwrite_address(dw->high_pc, A, all_ones(A));
  } else {
    put_address(dw->ranges, size_t(A), A, end);
  }
}

void dwarf_close(dwarf_state *dw) {
  if (dw->disabled) return;
  const int A = dw->address_size;
  put_value(dw->aranges, size_t(A), A, 0);
  put_value(dw->aranges, size_t(A), A, 0);
  patch_length(dw->aranges_length, dw->aranges);
  if (dw->ranges) {
    put_value(dw->ranges, size_t(A), A, 0);
    put_value(dw->ranges, size_t(A), A, 0);
  }
  patch_length(dw->line_length, dw->line_section);
}
