// The RUOF reader and report printer. Every read is bounded by the file:
// a cursor never moves before the bytes it passes are known to be there.
#include "ruofdump.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

const char ruofdump_version[] = "1.0";

const uint8_t *file_buffer;
size_t file_size;
size_t read_cursor;
int64_t dump_bits_per_byte;
int64_t dump_bytes_per_word;
uint64_t dump_address_mask;

void *(*dump_alloc)(size_t bytes) = std::malloc;

namespace {

FILE *dump_out;
FILE *dump_err;

dump_symbol *symbols;
uint64_t symbol_count;
dump_section *sections;
uint64_t section_count;

constexpr const char separator[] =
    "\n------------------------------------------------------------------------------\n";
constexpr const char current_pc_name[] = " *current pc";
constexpr size_t current_pc_length = 12;

// The widest relocation field an object can carry is the width of the
// numbers of the assembler that wrote it. That is its address width, except
// for the z80 family, whose 16-bit addresses sit beside 32-bit numbers (dd).
struct number_width_row {
  const char *cpu;
  int64_t bits;
};
constexpr number_width_row wide_number_cpus[] = {
    {"z80", 32},        {"8080", 32},       {"gbz80", 32},      {"hd64180", 32},
    {"Rabbit2000", 32}, {"Rabbit3000", 32}, {"Rabbit4000", 32},
};

// Bits of the widest relocation field in an object of this processor.
int64_t field_width(const char *cpu, int64_t address_bits) {
  for (const number_width_row &row : wide_number_cpus)
    if (std::strcmp(cpu, row.cpu) == 0 && row.bits > address_bits) return row.bits;
  return address_bits;
}

int64_t dump_field_bits;

constexpr const char *endian_names[] = {nullptr, "big", "little"};

constexpr const char *reloc_type_names[] = {
    "NONE",
    "ABS",
    "PC",
    "GOT",
    "GOTPC",
    "GOTOFF",
    "GLOBDAT",
    "PLT",
    "PLTPC",
    "PLTOFF",
    "SD",
    "UABS",
    "LOCALPC",
    "LOADREL",
    "COPY",
    "JMPSLOT",
    "SECOFF",
};
constexpr unsigned reloc_type_count = sizeof reloc_type_names / sizeof reloc_type_names[0];
static_assert(reloc_type_count == 17);

// Object types 5 to 7 have no name of their own.
constexpr const char *object_type_names[] = {"", "obj", "func", "sect", "file", "???", "???", "???"};
static_assert(sizeof object_type_names / sizeof object_type_names[0] == 8);

// The smallest records: a symbol is an empty name and five one-byte numbers,
// a section two empty strings and five one-byte numbers.
constexpr size_t min_symbol_record = 6;
constexpr size_t min_section_record = 7;

size_t bytes_left() { return file_size - read_cursor; }

// Messages go behind whatever of the report is already out.
[[noreturn]] void stop_with(int status) {
  std::fflush(dump_out);
  throw dump_stop{status};
}

[[noreturn]] void corrupt_file() {
  std::fflush(dump_out);
  std::fputs("\nObject file is corrupt! Aborting.\n", dump_err);
  throw dump_stop{1};
}

[[noreturn]] void corrupt_section(const char *name) {
  std::fflush(dump_out);
  std::fprintf(dump_err, "\nSection \"%s\" is corrupt! Aborting.\n", name);
  throw dump_stop{1};
}

bool has_current_pc_name(const char *name) {
  return std::strncmp(name, current_pc_name, current_pc_length) == 0;
}

const char *plural(uint64_t count) { return count == 1 ? "" : "s"; }

unsigned long long masked(uint64_t value) { return value & dump_address_mask; }

// Room for count records of at least min_record bytes each among the bytes
// left: a count the file cannot hold never sizes an allocation, and one slot
// more than fits is enough, since reading that record runs out of file.
uint64_t entries_for(uint64_t count, size_t min_record) {
  uint64_t fit = bytes_left() / min_record + 1;
  return count < fit ? count : fit;
}

void *alloc_entries(uint64_t count, size_t entry_size, const char *what) {
  // A request beyond the host's size type fails like any other.
  bool fits = count <= SIZE_MAX / entry_size;
  size_t bytes = fits ? static_cast<size_t>(count) * entry_size : 0;
  void *p = fits ? dump_alloc(bytes) : nullptr;
  if (p == nullptr) {
    unsigned long long asked = fits ? bytes : ~0ull;
    std::fflush(dump_out);
    std::fprintf(dump_err, "Cannot allocate %llu bytes for %s!\n", asked, what);
    throw dump_stop{1};
  }
  return p;
}

void read_symbols() {
  uint64_t capacity = entries_for(symbol_count, min_symbol_record);
  symbols = static_cast<dump_symbol *>(alloc_entries(capacity, sizeof(dump_symbol), "symbols"));
  for (uint64_t i = 0; i < symbol_count; i++) {
    if (i == capacity)  // cannot happen: the record before ran out of file
      corrupt_file();
    dump_symbol &s = symbols[i];
    s.offset = read_cursor;
    s.name = reinterpret_cast<const char *>(file_buffer + read_cursor);
    skip_cstring();
    s.type = read_packed_number(false);
    s.flags = read_packed_number(false);
    s.section_index = read_packed_number(false);
    s.value = read_packed_number(true);
    s.size = read_packed_number(false);
  }
}

// Reads one relocation record after its file offset was printed.
void dump_reloc(const dump_section &sec) {
  unsigned type = static_cast<unsigned>(static_cast<uint64_t>(read_packed_number(false)) & 0xff);
  if (type <= 17) {
    int64_t byte_offset = read_packed_number(false);
    int64_t bit_offset = read_packed_number(false);
    int64_t bit_size = read_packed_number(false);
    int64_t mask = read_packed_number(true);
    int64_t addend = read_packed_number(true);
    int64_t symbol_index = read_packed_number(false);
    int64_t width = dump_field_bits;

    // Wrap-around in unsigned; a sum that wrapped past the top lies outside.
    uint64_t field = static_cast<uint64_t>(byte_offset) + static_cast<uint64_t>(bit_offset >> 3);
    int64_t field_offset = static_cast<int64_t>(field);
    bool wrapped = bit_offset >= 0 && field_offset < byte_offset;
    if (byte_offset < 0 || wrapped || field_offset >= sec.total_size) {
      std::fprintf(dump_out, "offset 0x%llx is outside of section!\n", masked(field));
      return;
    }
    if (symbol_index < 1 || static_cast<uint64_t>(symbol_index) > symbol_count) {
      std::fprintf(dump_out, "symbol index %lld is illegal!\n", static_cast<long long>(symbol_index));
      return;
    }
    if (bit_size < 0 || bit_size > width) {
      std::fprintf(dump_out, "size of %lld bits is illegal!\n", static_cast<long long>(bit_size));
      return;
    }
    if (bit_offset < 0 || bit_offset > width - bit_size) {
      std::fprintf(dump_out,
                   "bit field start=%lld, size=%lld doesn't fit into target address type (%lld bits)!\n",
                   static_cast<long long>(bit_offset), static_cast<long long>(bit_size),
                   static_cast<long long>(width));
      return;
    }
    // Type 17 is read as a standard record but has no name in the table.
    const char *type_name = type < reloc_type_count ? reloc_type_names[type] : "???";
    const char *name = symbols[symbol_index - 1].name;
    if (has_current_pc_name(name))
      name = sec.name;
    std::fprintf(dump_out, "%08llx  %02d %02d %8llx %-8s %s%+lld\n", masked(static_cast<uint64_t>(byte_offset)),
                 static_cast<int>(bit_offset), static_cast<int>(bit_size), masked(static_cast<uint64_t>(mask)),
                 type_name, name, static_cast<long long>(addend));
    return;
  }

  // A special record: its packed size and that many bytes of its own layout.
  int64_t size = read_packed_number(true);
  if (size < 0) {
    std::fprintf(dump_out, "Bad special relocation size (%lld)!\n", static_cast<long long>(size));
    stop_with(1);
  }
  if (static_cast<uint64_t>(size) > bytes_left())
    corrupt_section(sec.name);
  read_cursor += static_cast<size_t>(size);
  std::fprintf(dump_out, "special relocation type %-3u with a size of %lld bytes\n", type,
               static_cast<long long>(size));
}

void dump_sections() {
  uint64_t capacity = entries_for(section_count, min_section_record);
  if (capacity > 0)
    sections = static_cast<dump_section *>(alloc_entries(capacity, sizeof(dump_section), "sections"));
  for (uint64_t i = 0; i < section_count; i++) {
    if (i == capacity)  // cannot happen: the record before ran out of file
      corrupt_file();
    dump_section &sec = sections[i];
    sec.offset = read_cursor;
    sec.name = reinterpret_cast<const char *>(file_buffer + read_cursor);
    skip_cstring();
    const char *attributes = reinterpret_cast<const char *>(file_buffer + read_cursor);
    skip_cstring();
    int64_t flags = read_packed_number(false);
    int64_t alignment = read_packed_number(false);
    sec.total_size = read_packed_number(false);
    int64_t reloc_count = read_packed_number(false);
    sec.file_size = read_packed_number(false);

    std::fputs(separator, dump_out);
    std::fprintf(dump_out,
                 "%08llx: SECTION \"%s\" (attributes=\"%s\")\n"
                 "Flags: %-8llx  Alignment: %-6lld Total size: %-9lld File size: %-9lld\n",
                 masked(sec.offset), sec.name, attributes, static_cast<unsigned long long>(flags),
                 static_cast<long long>(alignment), static_cast<long long>(sec.total_size),
                 static_cast<long long>(sec.file_size));
    if (reloc_count != 0)
      std::fprintf(dump_out, "%llu Relocation%s present.\n", static_cast<unsigned long long>(reloc_count),
                   plural(static_cast<uint64_t>(reloc_count)));

    // The contents are not decoded; they must be there all the same.
    if (static_cast<uint64_t>(sec.file_size) > bytes_left())
      corrupt_section(sec.name);
    read_cursor += static_cast<size_t>(sec.file_size);

    // Each record takes at least one byte, so a huge count runs out of file.
    for (uint64_t r = 0; r < static_cast<uint64_t>(reloc_count); r++) {
      if (r == 0)
        std::fputs("\nfile offs sectoffs pos sz mask     type     symbol+addend\n", dump_out);
      std::fprintf(dump_out, "%08llx: ", masked(read_cursor));
      dump_reloc(sec);
    }
    if (read_cursor > file_size)
      corrupt_section(sec.name);
  }
}

void dump_symbol_table() {
  std::fputs("\n", dump_out);
  std::fputs(separator, dump_out);
  std::fputs("SYMBOL TABLE\nfile offs bind size     type def      value    name\n", dump_out);
  for (uint64_t i = 0; i < symbol_count; i++) {
    const dump_symbol &s = symbols[i];
    if (has_current_pc_name(s.name))
      continue;
    uint64_t flags = static_cast<uint64_t>(s.flags);
    const char *bind = (flags & 0x40) ? "WEAK" : (flags & 0x08) ? "GLOB" : (flags & 0x20) ? "COMM" : "LOCL";
    const char *def = "???";
    if (s.type == 2)
      def = "*UND*";
    else if (s.type == 3)
      def = "*ABS*";
    else if (s.type == 1 && s.section_index >= 1 && static_cast<uint64_t>(s.section_index) <= section_count)
      def = sections[s.section_index - 1].name;
    std::fprintf(dump_out, "%08llx: %-4s %08x %-4s %8.8s %8llx %s\n", masked(s.offset), bind,
                 static_cast<unsigned>(static_cast<uint64_t>(s.size) & 0xffffffffu), object_type_names[flags & 7],
                 def, masked(static_cast<uint64_t>(s.value)), s.name);
  }
}

void dump_all() {
  if (file_size <= 4 || std::memcmp(file_buffer, "RUOF", 4) != 0) {
    std::fputs("Not a RUOF file!\n", dump_err);
    throw dump_stop{1};
  }
  read_cursor = 4;
  unsigned endian = file_buffer[read_cursor++];
  if (endian != 1 && endian != 2) {
    std::fprintf(dump_err, "Wrong endianess: %u\n", endian);
    throw dump_stop{1};
  }
  uint64_t bits = static_cast<uint64_t>(read_packed_number(false));
  if (bits != 8) {
    std::fprintf(dump_err, "%llu bits per byte not supported!\n", static_cast<unsigned long long>(bits));
    throw dump_stop{1};
  }
  uint64_t bytes = static_cast<uint64_t>(read_packed_number(false));
  if (bytes > 8) {
    std::fprintf(dump_err, "%llu bytes per taddr not supported!\n", static_cast<unsigned long long>(bytes));
    throw dump_stop{1};
  }
  dump_bits_per_byte = static_cast<int64_t>(bits);
  dump_bytes_per_word = static_cast<int64_t>(bytes);
  uint64_t mask_bits = bits * bytes;
  dump_address_mask = mask_bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << mask_bits) - 1;

  const char *cpu_name = reinterpret_cast<const char *>(file_buffer + read_cursor);
  skip_cstring();
  dump_field_bits = field_width(cpu_name, dump_bytes_per_word * dump_bits_per_byte);
  section_count = static_cast<uint64_t>(read_packed_number(false));
  symbol_count = static_cast<uint64_t>(read_packed_number(false));

  std::fputs(separator, dump_out);
  std::fprintf(dump_out,
               "RUOF %s (%s endian), %d bits per byte, %d bytes per word.\n%llu symbol%s.\n%llu section%s.\n",
               cpu_name, endian_names[endian], static_cast<int>(bits), static_cast<int>(bytes),
               static_cast<unsigned long long>(symbol_count), plural(symbol_count),
               static_cast<unsigned long long>(section_count), plural(section_count));

  if (symbol_count > 0)
    read_symbols();
  dump_sections();
  if (symbol_count > 0)
    dump_symbol_table();
}

}  // namespace

int64_t read_packed_number(bool sign_extend) {
  if (read_cursor >= file_size)
    corrupt_file();
  unsigned b = file_buffer[read_cursor++];
  if (b < 0x80)
    return b;
  unsigned k = b - 0x80;
  if (k > bytes_left())
    corrupt_file();
  uint64_t value = 0;
  for (unsigned i = 0; i < k; i++) {
    if (i < 8)
      value |= uint64_t{file_buffer[read_cursor + i]} << (8 * i);
  }
  read_cursor += k;
  if (sign_extend && k > 0 && k < 8 && (value >> (k * 8 - 1)) & 1)
    value |= ~uint64_t{0} << (k * 8);
  return static_cast<int64_t>(value);
}

void skip_cstring() {
  if (read_cursor >= file_size)
    corrupt_file();
  const void *nul = std::memchr(file_buffer + read_cursor, 0, bytes_left());
  if (nul == nullptr)
    corrupt_file();
  read_cursor = static_cast<size_t>(static_cast<const uint8_t *>(nul) - file_buffer) + 1;
}

int dump_ruof_buffer(const uint8_t *buf, size_t size, FILE *out, FILE *err) {
  file_buffer = buf;
  file_size = size;
  read_cursor = 0;
  dump_bits_per_byte = 0;
  dump_bytes_per_word = 0;
  dump_field_bits = 0;
  dump_address_mask = 0;
  dump_out = out;
  dump_err = err;
  symbols = nullptr;
  symbol_count = 0;
  sections = nullptr;
  section_count = 0;

  int status = 0;
  try {
    dump_all();
  } catch (const dump_stop &stop) {
    status = stop.status;
  }
  // A report that could not be written is no success.
  if (std::fflush(dump_out) != 0 || std::ferror(dump_out)) {
    if (status == 0)
      std::fputs("Cannot write the report!\n", dump_err);
    status = 1;
  }
  std::free(symbols);
  std::free(sections);
  symbols = nullptr;
  sections = nullptr;
  return status;
}

int dump_ruof_file(const char *name, FILE *out, FILE *err) {
  // Looked at before opening: a directory opens but cannot be read (and the
  // size its end seeks to is no size); a device or pipe has no size to read
  // up to, and opening a pipe would wait for a writer.
  struct stat st;
  bool known = stat(name, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    std::fprintf(err, "Cannot open \"%s\" for reading!\n", name);
    return 1;
  }
  if (known && !S_ISREG(st.st_mode)) {
    std::fprintf(err, "Cannot determine size of file \"%s\"!\n", name);
    return 1;
  }
  FILE *f = std::fopen(name, "rb");
  if (f == nullptr) {
    std::fprintf(err, "Cannot open \"%s\" for reading!\n", name);
    return 1;
  }
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0)
    size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fprintf(err, "Cannot determine size of file \"%s\"!\n", name);
    std::fclose(f);
    return 1;
  }
  if (size == 0) {
    std::fclose(f);
    return 1;
  }
  uint8_t *buf = static_cast<uint8_t *>(dump_alloc(static_cast<size_t>(size)));
  if (buf == nullptr) {
    std::fprintf(err, "Unable to allocate %lu bytes to buffer file \"%s\"!\n", static_cast<unsigned long>(size), name);
    std::fclose(f);
    return 1;
  }
  if (std::fread(buf, 1, static_cast<size_t>(size), f) != static_cast<size_t>(size)) {
    std::fprintf(err, "Read error on \"%s\"!\n", name);
    std::free(buf);
    std::fclose(f);
    return 1;
  }
  int status = dump_ruof_buffer(buf, static_cast<size_t>(size), out, err);
  std::free(buf);
  std::fclose(f);
  return status;
}

int ruofdump_main(int argc, char **argv, FILE *out, FILE *err) {
  if (argc != 2) {
    std::fprintf(err, "ruofdump V%s\n", ruofdump_version);
    std::fprintf(err, "Usage: %s <file name>\n", argc > 0 && argv[0] != nullptr ? argv[0] : "ruofdump");
    return 1;
  }
  return dump_ruof_file(argv[1], out, err);
}
