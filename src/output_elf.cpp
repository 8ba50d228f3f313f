// ELF relocatable object output (x86 build only): ELF32 with REL entries and
// stabs for 4-byte addresses, ELF64 with RELA entries for 8-byte addresses.
#include "ruvo.h"

#if HAVE_OBJECT_FORMATS

#include <cstring>

#include "reloc.h"
#include "resolve.h"

namespace {

constexpr uint32_t SHT_PROGBITS = 1;
constexpr uint32_t SHT_SYMTAB = 2;
constexpr uint32_t SHT_STRTAB = 3;
constexpr uint32_t SHT_RELA = 4;
constexpr uint32_t SHT_NOTE = 7;
constexpr uint32_t SHT_NOBITS = 8;
constexpr uint32_t SHT_REL = 9;

constexpr uint32_t SHF_WRITE = 1;
constexpr uint32_t SHF_ALLOC = 2;
constexpr uint32_t SHF_EXECINSTR = 4;

constexpr int STB_LOCAL = 0;
constexpr int STB_GLOBAL = 1;
constexpr int STB_WEAK = 2;

constexpr int STT_NOTYPE = 0;
constexpr int STT_SECTION = 3;
constexpr int STT_FILE = 4;

constexpr uint32_t SHN_UNDEF = 0;
constexpr uint32_t SHN_ABS = 0xfff1;
constexpr uint32_t SHN_COMMON = 0xfff2;

constexpr int N_SO = 100;
constexpr size_t STAB_ENTRY_SIZE = 12;

// A growing byte array: string tables, symbol and relocation entries are
// kept as the bytes they are written as, one block each instead of a record
// per entry (a large program has one symbol per label).
struct elf_bytes {
  uint8_t *data;
  size_t size;
  size_t capacity;
};

// Returns room for n bytes at the end of the array, which the caller must fill at once: a later
// append may move the block and leave the pointer stale. Capacity starts at 1024 and doubles until
// the request fits, so 64 bytes on top of 1000 grow it to 2048.
uint8_t *elf_bytes_append(elf_bytes *b, size_t n) {
  if (b->capacity - b->size < n) {
    size_t cap = b->capacity ? b->capacity : 1024;
    while (cap - b->size < n) cap *= 2;
    b->data = static_cast<uint8_t *>(realloc_mem(b->data, cap));
    b->capacity = cap;
  }
  uint8_t *p = b->data + b->size;
  b->size += n;
  return p;
}

void elf_bytes_reset(elf_bytes *b) {
  free_mem(b->data);
  *b = elf_bytes{};
}

// The size is the offset the next string will get. It follows strings.size, but in the 32 bits
// that the name fields use.
struct elf_strtab {
  elf_bytes strings;
  uint32_t size;
};

// Records keep their bytes in the class's layout; the relocation-section
// headers get their file offset and link patched when they are written.
struct elf_shdr {
  list_node node;
  uint32_t type;
  uint64_t offset;
  uint8_t image[64];
};

using add_shdr_fn = elf_shdr *(*)(uint32_t name, uint32_t type, uint64_t flags, uint64_t offset,
                                  uint64_t size, uint32_t info, uint64_t align, uint64_t entsize);
using add_sym_fn = uint32_t (*)(const char *name, uint64_t value, uint64_t size, int bind,
                                int type, uint32_t shndx);
using add_rel_fn = void (*)(uint64_t offset, int64_t addend, uint32_t sym, uint32_t type);
using patch_shdr_fn = void (*)(elf_shdr *h, uint64_t offset, uint32_t link);

// What differs between the two classes.
struct elf_class {
  uint8_t ei_class;
  uint16_t machine;
  uint32_t reloc_type;
  uint32_t reloc_entry_size;
  uint32_t address_bits;
  uint32_t header_size;
  uint32_t shdr_size;
  uint32_t sym_size;
  uint32_t symtab_align;
  add_shdr_fn add_shdr;
  add_sym_fn add_sym;
  add_rel_fn add_rel;
  patch_shdr_fn patch_shdr;
};

int keep_empty;

// Chosen by emit_output before any of the helpers run, since they reach the class-specific layout
// through it.
const elf_class *elf;
elf_strtab shstrtab;
elf_strtab strtab;
elf_strtab stabstrtab;
list shdr_list;
// Counts the headers made so far, the null one included, so it is also the index the next header
// will get. Some links are set from it before the header they name exists.
uint32_t elf_section_count;
elf_bytes sym_images;
uint32_t elf_symbol_count;
hash_table *elf_symbol_hash;
elf_bytes rel_images;
// Bytes of relocation entries so far. The headers of relocation sections hold offsets counted from
// the start of that area, because its place in the file is not known until the symbol and string
// tables are complete.
uint64_t reloc_area_size;
int write_stabs;
uint32_t stabs_count;
uint32_t stabs_source_name;
// String offsets in the order of stabs_list, so a loop that reads them must advance k with every
// record.
uint32_t *stabs_name_offsets;
uint32_t stab_index;
uint64_t stabs_padding;

// Stores the text with its NUL and returns where it begins; equal texts are stored again. elf_init
// adds an empty string first, so offset 0 means no name, and in shstrtab ".symtab" gets 1,
// ".strtab" 9 and ".shstrtab" 17.
uint32_t elf_add_string(elf_strtab *table, const char *text) {
  size_t len = strlen(text) + 1;
  memcpy(elf_bytes_append(&table->strings, len), text, len);
  uint32_t offset = table->size;
  table->size += uint32_t(len);
  return offset;
}

void elf_write_strings(FILE *f, elf_strtab *table) {
  if (table->strings.size) file_put_block(f, table->strings.data, table->strings.size);
}

void elf_init() {
  elf_bytes_reset(&shstrtab.strings);
  elf_bytes_reset(&strtab.strings);
  elf_bytes_reset(&stabstrtab.strings);
  shstrtab.size = strtab.size = stabstrtab.size = 0;
  list_init(&shdr_list);
  elf_bytes_reset(&sym_images);
  elf_bytes_reset(&rel_images);
  elf_section_count = elf_symbol_count = 0;
  reloc_area_size = 0;
  write_stabs = 0;
  stabs_count = stabs_source_name = stab_index = 0;
  stabs_padding = 0;
  stabs_name_offsets = nullptr;
  // Outside -debug the table starts small and doubles as it fills: its
  // 512 KiB of buckets were touched over most of their pages (each a read
  // and then a write fault) by a few thousand global names. -debug keeps
  // the full table, as its collision count is reported.
  if (debug_mode) {
    elf_symbol_hash = create_hash_table(0x10000);
  } else {
    elf_symbol_hash = create_hash_table(256);
    allow_hash_growth(elf_symbol_hash);
  }
  elf_add_string(&shstrtab, "");
  elf_add_string(&strtab, "");
}

// The image starts zeroed, so fields that the class functions do not write, such as the address
// and the link, go out as 0 unless patched later.
elf_shdr *new_shdr(uint32_t type, uint64_t offset) {
  elf_shdr *h = static_cast<elf_shdr *>(alloc_zeroed(sizeof(elf_shdr)));
  h->type = type;
  h->offset = offset;
  list_add_tail(&shdr_list, &h->node);
  elf_section_count++;
  return h;
}

elf_shdr *elf_add_shdr32(uint32_t name, uint32_t type, uint64_t flags, uint64_t offset,
                         uint64_t size, uint32_t info, uint64_t align, uint64_t entsize) {
  elf_shdr *h = new_shdr(type, offset);
  uint8_t *p = h->image;
  write_value(0, p + 0, 4, name);
  write_value(0, p + 4, 4, type);
  write_value(0, p + 8, 4, flags);
  write_value(0, p + 16, 4, offset);
  write_value(0, p + 20, 4, size);
  write_value(0, p + 28, 4, info);
  write_value(0, p + 32, 4, align);
  write_value(0, p + 36, 4, entsize);
  return h;
}

elf_shdr *elf_add_shdr64(uint32_t name, uint32_t type, uint64_t flags, uint64_t offset,
                         uint64_t size, uint32_t info, uint64_t align, uint64_t entsize) {
  elf_shdr *h = new_shdr(type, offset);
  uint8_t *p = h->image;
  write_value(0, p + 0, 4, name);
  write_value(0, p + 4, 4, type);
  write_value(0, p + 8, 8, flags);
  write_value(0, p + 24, 8, offset);
  write_value(0, p + 32, 8, size);
  write_value(0, p + 44, 4, info);
  write_value(0, p + 48, 8, align);
  write_value(0, p + 56, 8, entsize);
  return h;
}

void patch_shdr32(elf_shdr *h, uint64_t offset, uint32_t link) {
  write_value(0, h->image + 16, 4, offset);
  write_value(0, h->image + 24, 4, link);
}

void patch_shdr64(elf_shdr *h, uint64_t offset, uint32_t link) {
  write_value(0, h->image + 24, 8, offset);
  write_value(0, h->image + 40, 4, link);
}

// The patch function writes offset and link together, so the offset is passed again unchanged.
void set_shdr_link(elf_shdr *h, uint32_t link) {
  elf->patch_shdr(h, h->offset, link);
}

// The entry's zeroed image, valid until the next symbol is added. Only
// symbols a relocation may name (global, weak, undefined) are entered in the
// name table: a local one, such as the file symbol, must not stand in for an
// import of the same name.
uint8_t *new_sym(const char *name, uint32_t *name_offset, int bind) {
  uint8_t *image = elf_bytes_append(&sym_images, elf->sym_size);
  memset(image, 0, elf->sym_size);
  *name_offset = name ? elf_add_string(&strtab, name) : 0;
  if (bind != STB_LOCAL) {
    hash_data d;
    // The caller raises elf_symbol_count only after filling the entry, so this is the same index
    // that it returns.
    d.idx = elf_symbol_count;
    hash_insert(elf_symbol_hash, name ? name : "", d);
  }
  return image;
}

uint32_t elf_add_sym32(const char *name, uint64_t value, uint64_t size, int bind, int type,
                       uint32_t shndx) {
  uint32_t name_offset;
  uint8_t *p = new_sym(name, &name_offset, bind);
  write_value(0, p + 0, 4, name_offset);
  write_value(0, p + 4, 4, value);
  write_value(0, p + 8, 4, size);
  // The binding takes the high four bits and the type the low four: a global function, 1 and 2,
  // gives 0x12.
  p[12] = uint8_t(bind * 16 + (type & 0xf));
  write_value(0, p + 14, 2, shndx);
  return elf_symbol_count++;
}

uint32_t elf_add_sym64(const char *name, uint64_t value, uint64_t size, int bind, int type,
                       uint32_t shndx) {
  uint32_t name_offset;
  uint8_t *p = new_sym(name, &name_offset, bind);
  write_value(0, p + 0, 4, name_offset);
  p[4] = uint8_t(bind * 16 + (type & 0xf));
  write_value(0, p + 6, 2, shndx);
  write_value(0, p + 8, 8, value);
  write_value(0, p + 16, 8, size);
  return elf_symbol_count++;
}

uint8_t *new_rel() {
  uint8_t *image = elf_bytes_append(&rel_images, elf->reloc_entry_size);
  memset(image, 0, elf->reloc_entry_size);
  return image;
}

// REL keeps the addend in the relocated field, where the backend put it.
void elf_add_rel32(uint64_t offset, int64_t, uint32_t sym, uint32_t type) {
  uint8_t *p = new_rel();
  write_value(0, p + 0, 4, offset);
  // Symbol 5 with type 2 gives 0x502. The ELF64 form below shifts the symbol by 32 bits instead,
  // which gives 0x500000002.
  write_value(0, p + 4, 4, (uint64_t(sym) << 8) + type);
}

void elf_add_rela64(uint64_t offset, int64_t addend, uint32_t sym, uint32_t type) {
  uint8_t *p = new_rel();
  write_value(0, p + 0, 8, offset);
  write_value(0, p + 8, 8, (uint64_t(sym) << 32) + type);
  write_value(0, p + 16, 8, uint64_t(addend));
}

// The second field is the ELF machine number, 3 for i386 and 62 for x86-64. The entry sizes must
// match what the functions named at the end write.
constexpr elf_class elf32_class = {1,  3,  SHT_REL, 8,  32, 52, 40, 16, 4,
                                   elf_add_shdr32, elf_add_sym32, elf_add_rel32, patch_shdr32};
constexpr elf_class elf64_class = {2,  62, SHT_RELA, 24, 64, 64, 64, 24, 8,
                                   elf_add_shdr64, elf_add_sym64, elf_add_rela64, patch_shdr64};

// A name that begins with .note wins over the attributes; otherwise the first of c, d and u
// decides. For "aurw" the a is passed over and the u makes the section NOBITS.
uint32_t elf_section_type(const char *name, const char *attr) {
  if (strncmp(name, ".note", 5) == 0) return SHT_NOTE;
  for (const char *a = attr; a && *a; a++) {
    if (*a == 'c' || *a == 'd') return SHT_PROGBITS;
    if (*a == 'u') return SHT_NOBITS;
  }
  return SHT_PROGBITS;
}

uint64_t elf_section_flags(const char *attr) {
  uint64_t flags = 0;
  for (const char *a = attr; a && *a; a++) {
    if (*a == 'w') flags |= SHF_WRITE;
    else if (*a == 'a') flags |= SHF_ALLOC;
    else if (*a == 'x') flags |= SHF_EXECINSTR;
  }
  return flags;
}

// An empty section is kept when it has labels, because their symbols and relocations need its
// index.
bool section_written(const section *sec) {
  return keep_empty || get_section_size(sec) != 0 || (sec->flags & SEC_HAS_LABELS);
}

int stabs_wanted() { return elf == &elf32_class && !omit_symbols && stabs_list; }

// Adds one section symbol and one header for each written section, in step. emit_output has added
// just the null symbol and the null header before, so both get the same index and sec->idx serves
// as either; elf_symbol_index depends on that. An index of 0 marks a section that is not written.
// Returns the file offset behind the contents.
uint64_t elf_make_section_headers(section *first, uint64_t offset) {
  for (section *sec = first; sec; sec = sec->next) {
    if (!section_written(sec)) {
      sec->idx = 0;
      continue;
    }
    uint32_t type = elf_section_type(sec->name, sec->attr);
    uint64_t size = uint64_t(taddr_unsigned(get_section_size(sec)));
    elf->add_sym(nullptr, 0, 0, STB_LOCAL, STT_SECTION, elf_section_count);
    sec->idx = elf_section_count;
    elf->add_shdr(elf_add_string(&shstrtab, sec->name), type, elf_section_flags(sec->attr),
                  offset, size, 0, uint64_t(taddr_unsigned(sec->align)), 0);
    // A NOBITS section has a size but takes no room in the file, so whatever follows it starts at
    // the same offset.
    if (type != SHT_NOBITS) offset += size;
  }
  if (stabs_wanted()) {
    write_stabs = 1;
    const char *source_name = input_file_name;
    for (stabs_record *r = stabs_list; r; r = r->next) {
      stabs_count++;
      // The last N_SO record that has a name supplies the source name; without one the input file
      // name is used.
      if (r->type == N_SO && r->name && *r->name) source_name = r->name;
    }
    elf_add_string(&stabstrtab, "");
    stabs_source_name = elf_add_string(&stabstrtab, source_name ? source_name : "");
    stabs_name_offsets = static_cast<uint32_t *>(alloc_mem(sizeof(uint32_t) * stabs_count));
    uint32_t k = 0;
    for (stabs_record *r = stabs_list; r; r = r->next, k++)
      stabs_name_offsets[k] = r->name && *r->name ? elf_add_string(&stabstrtab, r->name) : 0;
    // One entry more than there are records, as the leading one describes the table. Three records
    // take 4 * 12 = 48 bytes.
    uint64_t stab_size = STAB_ENTRY_SIZE * (uint64_t(stabs_count) + 1);
    stab_index = elf_section_count;
    elf_shdr *stab = elf->add_shdr(elf_add_string(&shstrtab, ".stab"), SHT_PROGBITS, 0, offset,
                                   stab_size, 0, 4, STAB_ENTRY_SIZE);
    // With .stab just added, elf_section_count is the index that .stabstr gets next, so no header
    // may be added in between.
    set_shdr_link(stab, elf_section_count);
    offset += stab_size;
    elf->add_shdr(elf_add_string(&shstrtab, ".stabstr"), SHT_STRTAB, 0, offset, stabstrtab.size,
                  0, 1, 0);
    offset += stabstrtab.size;
    stabs_padding = uint64_t(align_padding(taddr(offset), 4));
    offset += stabs_padding;
  }
  return offset;
}

// The OBJ_ numbers from OBJ_OBJECT to OBJ_FILE are used as ELF symbol types without translation,
// so their values must stay equal to the STT_ ones.
int elf_symbol_type(const symbol *sym) {
  uint32_t t = sym->flags & OBJTYPE_MASK;
  return t >= OBJ_OBJECT && t <= OBJ_FILE ? int(t) : STT_NOTYPE;
}

void add_symbol_entry(symbol *sym, int bind) {
  uint32_t shndx;
  // COMMON is tested first because a common symbol can also be an import, and SHN_UNDEF would hide
  // that it is a common block.
  if (sym->flags & COMMON) shndx = SHN_COMMON;
  else if (sym->type == SYM_IMP) shndx = SHN_UNDEF;
  else if (sym->section) shndx = sym->section->idx;
  else shndx = SHN_ABS;
  elf->add_sym(sym->name, uint64_t(taddr_unsigned(get_symbol_value(sym))),
               uint64_t(taddr_unsigned(get_symbol_size(sym))), bind, elf_symbol_type(sym), shndx);
}

bool reserved_name(const symbol *sym) { return sym->name[0] == '.' || sym->name[0] == ' '; }

// ELF wants the local symbols ahead of the others, with the index of the first non-local one in
// the symbol table header; that index is returned. Imports that elf_symbol_index adds later are
// global, so they may follow at the end.
uint32_t elf_make_symbols(symbol *first) {
  elf->add_sym(input_file_name, 0, 0, STB_LOCAL, STT_FILE, SHN_ABS);
  if (!omit_symbols) {
    for (symbol *sym = first; sym; sym = sym->next) {
      if (reserved_name(sym) || (sym->flags & (INTERNAL | EXPORT | WEAK)) || sym->type == SYM_IMP)
        continue;
      add_symbol_entry(sym, STB_LOCAL);
    }
  }
  uint32_t first_global = elf_symbol_count;
  for (symbol *sym = first; sym; sym = sym->next) {
    if (sym->name[0] == '.' || (sym->flags & INTERNAL)) continue;
    if (sym->type == SYM_IMP) {
      // A plain import waits until a relocation needs it, so unused ones stay out of the table.
      if (!(sym->flags & (COMMON | WEAK))) continue;
    } else if (!(sym->flags & (EXPORT | WEAK))) {
      continue;
    }
    add_symbol_entry(sym, (sym->flags & WEAK) ? STB_WEAK : STB_GLOBAL);
  }
  return first_global;
}

struct elf_reloc_row {
  reloc_type type;
  size_t bits;
  uint32_t elf32;  // 0: not expressible in ELF32
  uint32_t elf64;
};

// The numbers are the i386 and x86-64 relocation types. A 32-bit pc-relative field is type 2 in
// both, while an absolute 16-bit one is 20 in ELF32 and 12 in ELF64.
constexpr elf_reloc_row elf_reloc_rows[] = {
    {RELOC_ABS, 64, 0, 1},
    {RELOC_ABS, 32, 1, 10},
    {RELOC_ABS, 16, 20, 12},
    {RELOC_ABS, 8, 22, 14},
    {RELOC_PC, 32, 2, 2},
    {RELOC_PC, 16, 21, 13},
    {RELOC_PC, 8, 23, 15},
    {RELOC_GOT, 32, 3, 3},
    {RELOC_GOTREL, 32, 10, 9},
    {RELOC_PLT, 32, 4, 4},
};

uint32_t elf_reloc_code(const reloc_node *node) {
  const reloc *r = node->reloc;
  // The types in the table relocate a whole field with the unshifted value, hence the bit offset
  // of 0 and the full mask. A result of 0 tells the caller that the field cannot be expressed.
  if (r->bit_offset != 0 || taddr_unsigned(r->mask) != ~taddr_unsigned(0)) return 0;
  for (const elf_reloc_row &row : elf_reloc_rows)
    if (row.type == node->type && row.bits == r->bit_size)
      return elf == &elf32_class ? row.elf32 : row.elf64;
  return 0;
}

uint32_t elf_symbol_index(symbol *sym) {
  if (sym->type == SYM_LAB && !(sym->flags & WEAK)) {
    // The label's section symbol stands for it; the addend holds its value.
    if (!sym->section || sym->section->idx == 0) internal_error(__LINE__, "output_elf");
    return sym->section->idx;
  }
  if (sym->type == SYM_EXPR && !(sym->flags & WEAK)) {
    // A label of an absolute section is a constant by now: a reference to it
    // from relocatable code is made against no symbol, the addend holding
    // the address (GNU as's *ABS*).
    if (sym->flags & ABS) return 0;
    internal_error(__LINE__, "output_elf");
  }
  hash_data d;
  // A name met for the first time gets an undefined global entry. Adding it also enters it in the
  // hash, so later references share that index.
  if (hash_lookup(elf_symbol_hash, sym->name, &d) && d.idx != 0) return uint32_t(d.idx);
  return elf->add_sym(sym->name, 0, 0, STB_GLOBAL, STT_NOTYPE, SHN_UNDEF);
}

// Adds an entry for each field the format can express and returns their size in bytes. A field it
// cannot express is reported and left out.
uint64_t elf_add_relocs(reloc_node *first, uint64_t atom_offset) {
  uint64_t bytes = 0;
  for (reloc_node *node = first; node; node = node->next) {
    uint32_t code = elf_reloc_code(node);
    if (code == 0) {
      report_unsupported_reloc(node);
      continue;
    }
    reloc *r = node->reloc;
    uint32_t index = elf_symbol_index(r->symbol);
    elf->add_rel(atom_offset + r->byte_offset, int64_t(r->addend), index, code);
    bytes += elf->reloc_entry_size;
  }
  return bytes;
}

void elf_add_reloc_section(const char *name, uint64_t offset, uint64_t size, uint32_t info) {
  // For ELF32, ".rel" and ".text" give ".rel.text". The link and the final offset are still open
  // at this point; emit_output patches them in as it writes the headers.
  const char *prefix = elf->reloc_type == SHT_REL ? ".rel" : ".rela";
  size_t n = strlen(prefix), m = strlen(name);
  char *full = static_cast<char *>(alloc_mem(n + m + 1));
  memcpy(full, prefix, n);
  memcpy(full + n, name, m + 1);
  elf->add_shdr(elf_add_string(&shstrtab, full), elf->reloc_type, 0, offset, size, info,
                uint64_t(bytes_per_taddr), elf->reloc_entry_size);
}

void elf_make_reloc_sections(section *first) {
  for (section *sec = first; sec; sec = sec->next) {
    if (sec->idx == 0) continue;
    uint64_t bytes = 0;
    // Offsets count from the start of the section, and the alignment steps follow those of
    // elf_write_contents, so that the entries point at the bytes as written.
    taddr pc = 0;
    for (atom *a = sec->first; a; a = a->next) {
      pc = atom_aligned_pc(a, pc);
      if (a->type == ATOM_DATA)
        bytes += elf_add_relocs(a->content.data->relocs, uint64_t(taddr_unsigned(pc)));
      else if (a->type == ATOM_SPACE)
        bytes += elf_add_relocs(a->content.space->relocs, uint64_t(taddr_unsigned(pc)));
      pc = taddr(taddr_unsigned(pc) + taddr_unsigned(size_of_atom(a, sec, pc)));
    }
    if (bytes) {
      elf_add_reloc_section(sec->name, reloc_area_size, bytes, sec->idx);
      reloc_area_size += bytes;
    }
  }
  if (!write_stabs) return;
  uint64_t bytes = 0;
  uint32_t k = 0;
  for (stabs_record *r = stabs_list; r; r = r->next, k++) {
    // A base whose address is already final needs no entry, as in add_reloc.
    if (!r->base || (r->base->flags & ABS)) continue;
    reloc rel = {};
    // The value field lies 8 bytes into a 12-byte entry, and the leading entry shifts the records
    // by one: record 0 has its value at 12 * 1 + 8 = 20.
    rel.byte_offset = STAB_ENTRY_SIZE * (k + 1) + 8;
    rel.bit_size = elf->address_bits;
    rel.mask = taddr(~taddr_unsigned(0));
    rel.addend = r->value;
    rel.symbol = r->base;
    // Both structs can live on the stack, since elf_add_relocs stores what it needs from them in
    // rel_images.
    reloc_node node = {nullptr, &rel, RELOC_ABS};
    bytes += elf_add_relocs(&node, 0);
  }
  if (bytes) {
    elf_add_reloc_section(".stab", reloc_area_size, bytes, stab_index);
    reloc_area_size += bytes;
  }
}

// Must skip the same sections and keep the same order as elf_make_section_headers, which has
// already given out the file offsets.
void elf_write_contents(FILE *f, section *first) {
  for (section *sec = first; sec; sec = sec->next) {
    if (sec->idx == 0 || elf_section_type(sec->name, sec->attr) == SHT_NOBITS) continue;
    taddr pc = 0;
    for (atom *a = sec->first; a; a = a->next) {
      pc = file_put_padding(f, a, sec, pc);
      if (a->type == ATOM_DATA) file_put_block(f, a->content.data->data, a->content.data->size);
      else if (a->type == ATOM_SPACE) file_put_space(f, a->content.space);
      pc = taddr(taddr_unsigned(pc) + taddr_unsigned(size_of_atom(a, sec, pc)));
    }
  }
  if (!write_stabs) return;
  // The leading entry holds the source name, the number of records and the size of the string
  // table.
  file_put32(f, stabs_source_name, 0);
  file_put8(f, 0);
  file_put8(f, 0);
  file_put16(f, stabs_count, 0);
  file_put32(f, stabstrtab.size, 0);
  uint32_t k = 0;
  for (stabs_record *r = stabs_list; r; r = r->next, k++) {
    file_put32(f, stabs_name_offsets[k], 0);
    file_put8(f, uint32_t(r->type));
    file_put8(f, uint32_t(r->other));
    file_put16(f, uint32_t(r->desc), 0);
    // Stabs are written only for ELF32, whose REL entries have no addend of their own, so the
    // value in this field is what the linker adds the base to.
    file_put32(f, uint32_t(taddr_unsigned(r->value)), 0);
  }
  elf_write_strings(f, &stabstrtab);
  file_put_zeros(f, size_t(stabs_padding));
}

// The first section size or file offset ELF32 cannot hold, or 0.
uint64_t elf32_out_of_range(section *first, uint64_t file_end) {
  // Sizes are checked one by one because a NOBITS section does not add to the file length. Offsets
  // do not exceed file_end, so a single test covers them.
  for (section *sec = first; sec; sec = sec->next) {
    if (!sec->idx) continue;
    uint64_t size = uint64_t(taddr_unsigned(get_section_size(sec)));
    if (size > 0xffffffff) return size;
  }
  return file_end > 0xffffffff ? file_end : 0;
}

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  if (bytes_per_taddr == 8) {
    elf = &elf64_class;
  } else if (bytes_per_taddr * bits_per_byte == 32) {
    elf = &elf32_class;
  } else {
    report_output(OMSG_CPU_NOT_SUPPORTED, cpu_name);
    return;
  }
  // The two ones after the class stand for little-endian data and ELF version 1.
  uint8_t header[64] = {0x7f, 'E', 'L', 'F', elf->ei_class, 1, 1};
  write_value(0, header + 16, 2, 1);  // ET_REL
  write_value(0, header + 18, 2, elf->machine);
  write_value(0, header + 20, 4, 1);
  // e_ehsize and the fields behind it sit 12 bytes further on in ELF64.
  size_t wide = elf == &elf64_class ? 12 : 0;
  write_value(0, header + 40 + wide, 2, elf->header_size);
  write_value(0, header + 46 + wide, 2, elf->shdr_size);

  elf_init();
  uint32_t symtab_name = elf_add_string(&shstrtab, ".symtab");
  uint32_t strtab_name = elf_add_string(&shstrtab, ".strtab");
  uint32_t shstrtab_name = elf_add_string(&shstrtab, ".shstrtab");
  // Index 0 is reserved in both tables. These two come first, and no other symbol or header may be
  // added before the section headers are made.
  elf->add_shdr(0, 0, 0, 0, 0, 0, 0, 0);
  elf->add_sym(nullptr, 0, 0, 0, 0, 0);

  uint64_t offset = elf_make_section_headers(first_section, elf->header_size);
  uint32_t first_global = elf_make_symbols(first_symbol);
  // This can still add undefined symbols and section names, so it has to run before the sizes of
  // shstrtab, the symbol table and strtab are used below.
  elf_make_reloc_sections(first_section);

  elf->add_shdr(shstrtab_name, SHT_STRTAB, 0, offset, shstrtab.size, 0, 1, 0);
  uint64_t shstrtab_padding = uint64_t(align_padding(taddr(offset + shstrtab.size), 4));
  uint64_t shoff = offset + shstrtab.size + shstrtab_padding;
  // The two headers still to come are counted in, and .shstrtab was the last one added. With .text
  // and .rel.text alone the count is 4 here, so shnum is 6, shstrndx 3, the symbol table 4 and
  // .strtab 5.
  uint32_t shnum = elf_section_count + 2;
  uint32_t shstrndx = elf_section_count - 1;
  uint64_t symtab_offset = shoff + uint64_t(shnum) * elf->shdr_size;
  uint64_t symtab_size = uint64_t(elf_symbol_count) * elf->sym_size;
  elf_shdr *symtab = elf->add_shdr(symtab_name, SHT_SYMTAB, 0, symtab_offset, symtab_size,
                                   first_global, elf->symtab_align, elf->sym_size);
  // With the symbol table's header added, the count is the index of .strtab, which comes next.
  set_shdr_link(symtab, elf_section_count);
  elf->add_shdr(strtab_name, SHT_STRTAB, 0, symtab_offset + symtab_size, strtab.size, 0, 1, 0);
  uint64_t strtab_end = symtab_offset + symtab_size + strtab.size;
  uint64_t strtab_padding = uint64_t(align_padding(taddr(strtab_end), 4));
  uint64_t reloc_area = strtab_end + strtab_padding;

  // ELF32 holds sizes and offsets in 32 bits: a file beyond them is refused
  // before anything is written.
  if (elf == &elf32_class) {
    uint64_t too_far = elf32_out_of_range(first_section, reloc_area + rel_images.size);
    if (too_far) {
      report_output(OMSG_ADDRESS_RANGE, static_cast<unsigned long long>(too_far));
      return;
    }
  }

  if (elf == &elf64_class) write_value(0, header + 40, 8, shoff);
  else write_value(0, header + 32, 4, shoff);
  write_value(0, header + 48 + wide, 2, shnum);
  write_value(0, header + 50 + wide, 2, shstrndx);

  file_put_block(f, header, elf->header_size);
  elf_write_contents(f, first_section);
  elf_write_strings(f, &shstrtab);
  file_put_zeros(f, size_t(shstrtab_padding));
  for (list_node *n = shdr_list.first; n->next; n = n->next) {
    elf_shdr *h = reinterpret_cast<elf_shdr *>(n);
    // These headers hold an offset counted from the relocation area, which becomes a file offset
    // here. The link is the symbol table's index, third from the end of the count only by the two
    // headers added last: 6 - 2 = 4 in the example above.
    if (h->type == elf->reloc_type) elf->patch_shdr(h, h->offset + reloc_area, shnum - 2);
    file_put_block(f, h->image, elf->shdr_size);
  }
  if (sym_images.size) file_put_block(f, sym_images.data, sym_images.size);
  elf_write_strings(f, &strtab);
  file_put_zeros(f, size_t(strtab_padding));
  if (rel_images.size) file_put_block(f, rel_images.data, rel_images.size);

  if (debug_mode && elf_symbol_hash->collisions)
    printf("*** %d ELF symbol collisions!\n", elf_symbol_hash->collisions);
}

int parse_output_option(char *opt) {
  if (strcmp(opt, "-keepempty") != 0) return 0;
  keep_empty = 1;
  return 1;
}

}  // namespace

int setup_elf_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo ELF output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}

#else

// This build has no object writer of this kind.
int setup_elf_output(const char **, output_emit_t *, output_option_t *) { return 0; }

#endif
