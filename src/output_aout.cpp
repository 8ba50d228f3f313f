// a.out object output (x86 build only): the BSD OMAGIC layout with text and
// data images, their relocation records, nlist symbols and a string table.
#include "ruvo.h"

#if HAVE_OBJECT_FORMATS

#include <cstdlib>
#include <cstring>

#include "reloc.h"
#include "resolve.h"

namespace {

constexpr int CLASS_TEXT = 0;
constexpr int CLASS_DATA = 1;
constexpr int CLASS_BSS = 2;

constexpr uint32_t OMAGIC = 0x107;
constexpr uint32_t PIC_FLAG = 0x40000000;

constexpr int N_UNDF_EXT = 1;
constexpr int N_ABS = 2;
constexpr int N_EXT = 1;
constexpr int N_SIZE = 0x0c;
constexpr int N_WEAKU = 0x0d;
constexpr int N_WEAKA = 0x0e;
constexpr int N_FN = 0x1f;
// N_TEXT, N_DATA, N_BSS and N_WEAKT, N_WEAKD, N_WEAKB by class.
constexpr int class_n_type[3] = {4, 6, 8};
constexpr int class_n_weak[3] = {0x0f, 0x10, 0x11};

// Bits of the top byte of a relocation record's second word.
constexpr int R_PCREL = 0x01;
constexpr int R_LENGTH_SHIFT = 1;
constexpr int R_EXTERN = 0x08;
constexpr int R_BASEREL = 0x10;

// The node has to stay the first member, here and in the two structs below, because the writers
// cast a list_node pointer straight back to the record. The text is only pointed to, so it must
// live until aout_write_strings has run.
struct aout_string {
  list_node node;
  const char *text;
  size_t len;
};

struct aout_nlist {
  list_node node;
  uint32_t strx;
  uint8_t type;
  uint8_t other;
  uint16_t desc;
  uint32_t value;
};

struct aout_reloc {
  list_node node;
  uint32_t address;
  uint32_t info;
};

int aout_mid = -1;
// Starts set and is cleared by atom_relocs at the first record that is neither pc-relative nor
// base-relative, so it is final only after both relocation passes.
int aout_pic = 1;

section *aout_class_section[3];
taddr aout_class_size[3];
taddr aout_class_base[3];

list string_list;
uint32_t string_size;
hash_table *string_hash;

list nlist_list;
uint32_t nlist_count;
hash_table *nlist_hash;

list text_relocs;
list data_relocs;

// Returns the offset of the text in the string table and adds it only when the hash lacks it, so
// equal names share one string. Offsets start at 4 because string_size counts the table's own
// length word: if "main" comes first it gets 4, and the next new name gets 9.
uint32_t aout_add_string(const char *text) {
  hash_data d;
  if (hash_lookup(string_hash, text, &d)) return uint32_t(d.idx);
  aout_string *s = static_cast<aout_string *>(alloc_mem(sizeof(aout_string)));
  s->text = text;
  s->len = strlen(text) + 1;
  list_add_tail(&string_list, &s->node);
  d.idx = string_size;
  hash_insert(string_hash, text, d);
  string_size += uint32_t(s->len);
  return uint32_t(d.idx);
}

aout_nlist *aout_add_nlist(const char *name, int type, int other, int desc, taddr value) {
  aout_nlist *n = static_cast<aout_nlist *>(alloc_mem(sizeof(aout_nlist)));
  n->strx = name && *name ? aout_add_string(name) : 0;
  n->type = uint8_t(type);
  n->other = uint8_t(other);
  n->desc = uint16_t(desc);
  n->value = uint32_t(taddr_unsigned(value));
  list_add_tail(&nlist_list, &n->node);
  nlist_count++;
  return n;
}

// Relocations refer to the first entry of a name, so later entries of the
// same name (its N_SIZE) are not entered.
uint32_t aout_add_symbol(const char *name, taddr value, int binding, int aux, int type) {
  uint32_t index = nlist_count;
  aout_add_nlist(name, type, binding * 16 + aux, 0, value);
  hash_data d;
  if (!hash_lookup(nlist_hash, name, &d)) {
    d.idx = index;
    hash_insert(nlist_hash, name, d);
  }
  return index;
}

// Gives 2 for weak, 1 for global and 0 for local. Weak is tested first, so a symbol that is both
// weak and exported is entered in the weak pass alone.
int symbol_binding(const symbol *sym) {
  if (sym->flags & WEAK) return 2;
  if (sym->type == SYM_IMP) return 1;
  return (sym->flags & EXPORT) ? 1 : 0;
}

int aux_type(const symbol *sym) {
  uint32_t t = sym->flags & OBJTYPE_MASK;
  return t == OBJ_OBJECT ? 1 : t == OBJ_FUNCTION ? 2 : 0;
}

// The class the writer gave a label's section; any other number means the
// label sits in a section that is not written.
uint32_t class_of(const symbol *sym) {
  if (!sym->section || sym->section->idx > CLASS_BSS) internal_error(__LINE__, "output_aout");
  return sym->section->idx;
}

bool in_org_section(const symbol *sym) {
  return sym->section && (sym->section->flags & SEC_ABSOLUTE);
}

// Enters the symbols of one binding per call. emit_output asks for 1, then 2, then 0, which puts
// global and weak names ahead of local ones.
void aout_make_symbols(symbol *first, int binding) {
  for (symbol *sym = first; sym; sym = sym->next) {
    // A plain import gets no entry here. atom_relocs adds it when a relocation first names it, so
    // an import that nothing refers to stays out of the object.
    if (sym->type == SYM_IMP && !(sym->flags & (COMMON | WEAK))) continue;
    if (sym->name[0] == ' ' || sym->name[0] == '.' || (sym->flags & INTERNAL)) continue;
    int b = symbol_binding(sym);
    if (b != binding || (sym->flags & OBJTYPE_MASK) == OBJ_SECTION) continue;
    taddr value = get_symbol_value(sym);
    taddr size = get_symbol_size(sym);
    int aux = aux_type(sym);
    int ext = binding == 1 ? N_EXT : 0;
    if ((sym->flags & OBJTYPE_MASK) == OBJ_FILE) {
      aout_add_symbol(sym->name, value, b, aux, N_FN);
      continue;
    }
    // An undefined external with a nonzero value is how a.out describes a common block. The value
    // is the size, so no N_SIZE entry follows.
    if (sym->flags & COMMON) {
      aout_add_symbol(sym->name, size, b, aux, N_UNDF_EXT);
      continue;
    }
    if (sym->flags & WEAK) {
      if (sym->type == SYM_IMP) {
        aout_add_symbol(sym->name, value, b, aux, N_WEAKU);
      } else if (sym->type == SYM_EXPR) {
        aout_add_symbol(sym->name, value, b, aux, N_WEAKA);
      } else {
        uint32_t cls = class_of(sym);
        if (!in_org_section(sym))
          value = taddr(taddr_unsigned(value) + taddr_unsigned(aout_class_base[cls]));
        aout_add_symbol(sym->name, value, b, aux, class_n_weak[cls]);
      }
    } else if (sym->type == SYM_LAB && !in_org_section(sym)) {
      // Values are addresses in the object, not offsets in a section. With 0x20 bytes of text, a
      // data label at offset 4 goes out as 0x24, and an exported one gets type 6 | 1 = 7.
      uint32_t cls = class_of(sym);
      value = taddr(taddr_unsigned(value) + taddr_unsigned(aout_class_base[cls]));
      aout_add_symbol(sym->name, value, b, aux, class_n_type[cls] | ext);
    } else if (sym->type == SYM_LAB || (sym->flags & EXPORT)) {
      aout_add_symbol(sym->name, value, b, aux, N_ABS | ext);
    } else {
      continue;  // a local equate
    }
    // The size goes into a second entry of the same name, which must come after the symbol itself
    // because nlist_hash keeps the first index for the relocations.
    if (size != 0) aout_add_symbol(sym->name, size, b, aux, N_SIZE);
  }
}

// Stabs go straight to aout_add_nlist, so their names do not enter nlist_hash and no relocation
// can pick one as its target.
void aout_make_stabs() {
  for (stabs_record *r = stabs_list; r; r = r->next) {
    taddr value = r->value;
    if (symbol *base = r->base) {
      if (base->type != SYM_LAB || (base->flags & WEAK)) internal_error(__LINE__, "output_aout");
      if (!in_org_section(base))
        value = taddr(taddr_unsigned(value) + taddr_unsigned(aout_class_base[class_of(base)]));
    }
    aout_add_nlist(r->name, r->type, r->other, r->desc, value);
  }
}

// The top byte of the record's second word, or -1 for a field a.out cannot
// describe.
int aout_reloc_flags(const reloc_node *node, int ext) {
  const reloc *r = node->reloc;
  int flags;
  if (node->type == RELOC_ABS) flags = 0;
  else if (node->type == RELOC_PC) flags = R_PCREL;
  else if (node->type == RELOC_SD) flags = R_BASEREL;
  else return -1;
  if (r->bit_offset != 0) return -1;
  int length;
  if (r->bit_size == 8) length = 0;
  else if (r->bit_size == 16) length = 1;
  else if (r->bit_size == 32) length = 2;
  else return -1;
  // The whole field must be relocated: a 16-bit field needs a mask covering 0xffff, so one with
  // 0xff00 is refused. The shift is defined because bit_size is 8, 16 or 32 by now.
  taddr_unsigned size_mask = (taddr_unsigned(1) << r->bit_size) - 1;
  if ((taddr_unsigned(r->mask) & size_mask) != size_mask) return -1;
  // Two fields at one place would need an expression a.out cannot hold.
  if (node->next && node->next->reloc->byte_offset == r->byte_offset) return -1;
  // A 32-bit pc-relative field against an external symbol gives 0x01 | 0x04 | 0x08 = 0x0d.
  return flags | (length << R_LENGTH_SHIFT) | (ext ? R_EXTERN : 0);
}

void aout_add_reloc(list *l, uint32_t address, uint32_t symbolnum, int flags) {
  aout_reloc *rec = static_cast<aout_reloc *>(alloc_mem(sizeof(aout_reloc)));
  rec->address = address;
  uint8_t word[4] = {};
  write_bits(0, word, 32, 0, 24, symbolnum);
  write_bits(0, word, 32, 24, 8, uint64_t(flags));
  rec->info = uint32_t(read_value(0, word, 4));
  list_add_tail(l, &rec->node);
}

// Records for one atom's relocations, and its fields patched with the values
// the linker adds to.
uint32_t atom_relocs(int cls, atom *a, reloc_node *first, taddr offset) {
  uint32_t bytes = 0;
  list *l = cls == CLASS_TEXT ? &text_relocs : &data_relocs;
  for (reloc_node *node = first; node; node = node->next) {
    reloc *r = node->reloc;
    symbol *sym = r->symbol;
    uint32_t symbolnum;
    int ext;
    taddr value;
    // A label that is not weak is relocated against its segment: the record names the segment
    // type, and the field receives the label's address in the object.
    if (sym->type == SYM_LAB && !(sym->flags & WEAK)) {
      uint32_t target = class_of(sym);
      symbolnum = uint32_t(class_n_type[target]);
      ext = 0;
      value = taddr(taddr_unsigned(sym->value) + taddr_unsigned(aout_class_base[target]));
    } else if (sym->type == SYM_EXPR && !(sym->flags & WEAK) && (sym->flags & ABS)) {
      // A label of an absolute section is a constant by now; the addend
      // holds its address.
      symbolnum = N_ABS;
      ext = 0;
      value = 0;
    } else if (sym->type == SYM_EXPR && !(sym->flags & WEAK)) {
      internal_error(__LINE__, "output_aout");
    } else {
      // Everything else is named by its nlist index. A symbol without an entry gets an undefined
      // one here, which raises nlist_count, so the header can be written only after the relocation
      // passes.
      hash_data d;
      if (hash_lookup(nlist_hash, sym->name, &d)) symbolnum = uint32_t(d.idx);
      else symbolnum = aout_add_symbol(sym->name, 0, 0, 0, N_UNDF_EXT);
      ext = 1;
      value = get_symbol_value(sym);
    }
    int flags = aout_reloc_flags(node, ext);
    if (flags < 0) {
      report_unsupported_reloc(node);
      continue;
    }
    // Counted from the start of the atom's own segment, without the data segment's base.
    taddr_unsigned field = taddr_unsigned(offset) + r->byte_offset;
    aout_add_reloc(l, uint32_t(field), symbolnum, flags);
    bytes += 8;
    if (!(flags & (R_PCREL | R_BASEREL))) aout_pic = 0;
    taddr_unsigned v = taddr_unsigned(value);
    // The distance is measured from the field's address in the object,
    // so a data field counts from the start of the data segment.
    if (node->type == RELOC_PC) v -= taddr_unsigned(aout_class_base[cls]) + field;
    // A text field at 8 that refers pc-relatively to a data label at 4, with the data base at
    // 0x20, stands at 0x24 - 8 = 0x1c here.
    v += taddr_unsigned(reloc_symbol_offset(r));
    if (a->type == ATOM_DATA)
      write_value(0, a->content.data->data + r->byte_offset, r->bit_size / 8, v);
    else
      write_value(0, a->content.space->fill, r->bit_size / 8, v);
  }
  return bytes;
}

reloc_node *atom_reloc_list(const atom *a) {
  if (a->type == ATOM_DATA) return a->content.data->relocs;
  if (a->type == ATOM_SPACE) return a->content.space->relocs;
  return nullptr;
}

// Takes the same alignment steps as write_atoms, so that the addresses in the records match where
// the bytes land. Returns the byte count for the header, 8 for each record.
uint32_t aout_make_relocs(int cls) {
  section *sec = aout_class_section[cls];
  if (!sec) return 0;
  uint32_t bytes = 0;
  taddr pc = 0;
  for (atom *a = sec->first; a; a = a->next) {
    pc = atom_aligned_pc(a, pc);
    // Sized before patching: sizing a space stores its fill pattern again.
    taddr size = taddr(size_of_atom(a, sec, pc));
    if (reloc_node *first = atom_reloc_list(a)) bytes += atom_relocs(cls, a, first, pc);
    pc = taddr(taddr_unsigned(pc) + taddr_unsigned(size));
  }
  return bytes;
}

// Org sections have no records of their own: a field there that still
// depends on a symbol cannot be expressed and must not go out unpatched.
void report_org_relocs(section *first) {
  for (section *sec = first; sec; sec = sec->next) {
    if (!(sec->flags & SEC_ABSOLUTE)) continue;
    for (atom *a = sec->first; a; a = a->next)
      for (reloc_node *node = atom_reloc_list(a); node; node = node->next)
        report_unsupported_reloc(node);
  }
}

taddr write_atoms(FILE *f, section *sec, taddr pc) {
  for (atom *a = sec->first; a; a = a->next) {
    pc = file_put_padding(f, a, sec, pc);
    if (a->type == ATOM_DATA) file_put_block(f, a->content.data->data, a->content.data->size);
    else if (a->type == ATOM_SPACE) file_put_space(f, a->content.space);
    // Taken only after the atom is written: sizing a space stores its fill pattern again, which
    // would wipe out the value atom_relocs patched into it.
    pc = taddr(taddr_unsigned(pc) + taddr_unsigned(size_of_atom(a, sec, pc)));
  }
  return pc;
}

void aout_write_section(FILE *f, section *sec, taddr alignment) {
  if (!sec) return;
  taddr end = write_atoms(f, sec, 0);
  file_align(f, end, alignment);
}

void aout_write_relocs(FILE *f, list *l) {
  // The list ends in a node that has a null next and holds no record, hence the test on n->next.
  for (list_node *n = l->first; n->next; n = n->next) {
    aout_reloc *rec = reinterpret_cast<aout_reloc *>(n);
    file_put32(f, rec->address, 0);
    file_put32(f, rec->info, 0);
  }
}

void aout_write_symbols(FILE *f) {
  for (list_node *n = nlist_list.first; n->next; n = n->next) {
    aout_nlist *e = reinterpret_cast<aout_nlist *>(n);
    file_put32(f, e->strx, 0);
    file_put8(f, e->type);
    file_put8(f, e->other);
    file_put16(f, e->desc, 0);
    file_put32(f, e->value, 0);
  }
}

// A size of 4 is the length word alone: no name was added, and the table is left out altogether.
void aout_write_strings(FILE *f) {
  if (string_size <= 4) return;
  file_put32(f, string_size, 0);
  for (list_node *n = string_list.first; n->next; n = n->next) {
    aout_string *s = reinterpret_cast<aout_string *>(n);
    file_put_block(f, s->text, s->len);
  }
}

taddr align4(taddr v) { return taddr(taddr_unsigned(v) + taddr_unsigned(align_padding(v, 4))); }

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  if (aout_mid == -1) aout_mid = 100;
  for (int c = 0; c < 3; c++) {
    aout_class_section[c] = nullptr;
    aout_class_size[c] = aout_class_base[c] = 0;
  }
  list_init(&string_list);
  string_size = 4;
  // Small at first and grown as names come, so that a short program
  // touches few pages of them.
  string_hash = create_hash_table(1024);
  allow_hash_growth(string_hash);
  list_init(&nlist_list);
  nlist_count = 0;
  nlist_hash = create_hash_table(1024);
  allow_hash_growth(nlist_hash);
  list_init(&text_relocs);
  list_init(&data_relocs);

  for (section *sec = first_section; sec; sec = sec->next) {
    if (sec->flags & SEC_ABSOLUTE) continue;
    if (get_section_size(sec) == 0 && !(sec->flags & SEC_HAS_LABELS)) continue;
    int cls = -1;
    // The first of c, d and u in the attributes decides. A section with none of them is reported
    // and then handled as text.
    for (const char *a = sec->attr; a && *a && cls < 0; a++) {
      if (*a == 'c') cls = CLASS_TEXT;
      else if (*a == 'd') cls = CLASS_DATA;
      else if (*a == 'u') cls = CLASS_BSS;
    }
    if (cls < 0) {
      report_output(OMSG_SECTION_ATTRS, sec->attr ? sec->attr : "");
      cls = CLASS_TEXT;
    }
    if (aout_class_section[cls]) report_output(OMSG_MULTIPLE_SECTIONS, sec->name);
    aout_class_section[cls] = sec;
    aout_class_size[cls] = get_section_size(sec);
    sec->idx = uint32_t(cls);
  }
  for (section *sec = first_section; sec; sec = sec->next) {
    if (!(sec->flags & SEC_ABSOLUTE)) continue;
    sec->idx = CLASS_TEXT;  // appended to the text segment
    // Org sections follow the text, each at its own alignment. After 10 bytes of text, one aligned
    // to 4 and 6 bytes long starts at 12 and brings the size to 18, so data starts at 20. The
    // write loop below must pad in the same way.
    taddr_unsigned t = taddr_unsigned(aout_class_size[CLASS_TEXT]);
    t += taddr_unsigned(align_padding(taddr(t), sec->align));
    aout_class_size[CLASS_TEXT] = taddr(t + taddr_unsigned(get_section_size(sec)));
  }
  aout_class_base[CLASS_TEXT] = 0;
  aout_class_base[CLASS_DATA] = align4(aout_class_size[CLASS_TEXT]);
  aout_class_base[CLASS_BSS] =
      taddr(taddr_unsigned(aout_class_base[CLASS_DATA]) +
            taddr_unsigned(align4(aout_class_size[CLASS_DATA])));

  // The header's 32-bit fields must hold every segment, bss included.
  uint64_t end = uint64_t(taddr_unsigned(aout_class_base[CLASS_BSS])) +
                 uint64_t(taddr_unsigned(aout_class_size[CLASS_BSS]));
  if (end > 0xffffffff) {
    report_output(OMSG_ADDRESS_RANGE, static_cast<unsigned long long>(end));
    return;
  }

  // Symbols come before the relocations, which look up their targets in nlist_hash. omit_symbols
  // drops local symbols and stabs but keeps the global and weak names, which other objects may
  // refer to.
  aout_make_symbols(first_symbol, 1);
  aout_make_symbols(first_symbol, 2);
  if (!omit_symbols) {
    aout_make_symbols(first_symbol, 0);
    aout_make_stabs();
  }
  uint32_t trsize = aout_make_relocs(CLASS_TEXT);
  uint32_t drsize = aout_make_relocs(CLASS_DATA);
  report_org_relocs(first_section);

  // Computed only now because the relocation passes may have cleared aout_pic. The mask keeps the
  // machine id to 10 bits: the default 100 gives 0x640107, or 0x40640107 with PIC_FLAG.
  uint32_t magic = OMAGIC + (uint32_t(aout_mid) & 0x3ff) * 0x10000 + (aout_pic ? PIC_FLAG : 0);
  file_put32(f, magic, 1);
  file_put32(f, uint32_t(taddr_unsigned(align4(aout_class_size[CLASS_TEXT]))), 0);
  file_put32(f, uint32_t(taddr_unsigned(align4(aout_class_size[CLASS_DATA]))), 0);
  file_put32(f, uint32_t(taddr_unsigned(aout_class_size[CLASS_BSS])), 0);
  file_put32(f, 12 * nlist_count, 0);
  file_put32(f, 0, 0);
  file_put32(f, trsize, 0);
  file_put32(f, drsize, 0);

  aout_write_section(f, aout_class_section[CLASS_TEXT], 0);
  // The class size already includes the org sections, so the position has to start from the size
  // of the text section itself.
  taddr pos = get_section_size(aout_class_section[CLASS_TEXT]);
  for (section *sec = first_section; sec; sec = sec->next) {
    if (!(sec->flags & SEC_ABSOLUTE)) continue;
    file_align(f, pos, sec->align);
    pos = taddr(taddr_unsigned(pos) + taddr_unsigned(align_padding(pos, sec->align)));
    pos = write_atoms(f, sec, pos);
  }
  file_align(f, pos, 4);
  aout_write_section(f, aout_class_section[CLASS_DATA], 4);

  aout_write_relocs(f, &text_relocs);
  aout_write_relocs(f, &data_relocs);
  aout_write_symbols(f);
  aout_write_strings(f);
}

// Text that is no number sets the id to 0, while -mid=-1 equals the unset mark and so ends up as
// the default.
int parse_output_option(char *opt) {
  if (strncmp(opt, "-mid=", 5) != 0) return 0;
  aout_mid = atoi(opt + 5);
  return 1;
}

}  // namespace

int setup_aout_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo a.out output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}

#else

// This build has no object writer of this kind.
int setup_aout_output(const char **, output_emit_t *, output_option_t *) { return 0; }

#endif
