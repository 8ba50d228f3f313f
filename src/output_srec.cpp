// Motorola S-record output.
#include <cstring>

#include "reloc.h"
#include "ruvo.h"

namespace {

constexpr size_t MAX_RECORD = 32;

// Type digit of the data records, 1 to 3. It also fixes the address width (type + 1 bytes) and the
// digit of the end record (10 - type).
int srec_type = 3;
// Doubles as a "still to be found" flag: emit_output sets it to null at the first symbol that
// matches, so a name left after the loop means an undefined symbol.
const char *exec_symbol_name;
// Stays 0 unless an exec option names a symbol that is found; the end record carries it either
// way.
uint64_t exec_address;
// Address of the first byte held in record_buffer. Between bytes of a section, record_address +
// record_length equals current_address.
uint64_t record_address;
size_t record_length;
uint8_t record_buffer[MAX_RECORD];
uint64_t current_address;
FILE *srec_file;

// Address bytes of a data record of type t (S0 has two).
int address_bytes(int t) { return t == 0 ? 2 : t + 1; }

// A type t address has t + 1 bytes, so type 1 accepts up to 0xffff: 0x10000 >> 16 is 1 and is
// refused.
bool out_of_range(uint64_t address, int t) { return (address >> (8 * (t + 1))) != 0; }

char *write_hex_byte(char *out, uint8_t byte) {
  static const char digits[] = "0123456789ABCDEF";
  out[0] = digits[byte >> 4];
  out[1] = digits[byte & 0xf];
  return out + 2;
}

// One record line: type digit, count, address (most significant first),
// data, ones'-complement checksum. Built in memory, written in one block.
void put_record(FILE *f, char type_digit, int addr_len, uint64_t address, const uint8_t *data,
                size_t n) {
  // The longest line takes 79 characters: 4 for the start and count, 8 of address, 64 of data, 2
  // of checksum and the newline.
  char line[4 + 2 + 8 + 2 * MAX_RECORD + 2 + 1];
  char *p = line;
  *p++ = 'S';
  *p++ = type_digit;
  // The count covers address, data and checksum but not itself: a full type 3 record gives 4 + 32
  // + 1 = 37, written as 25.
  uint8_t count = uint8_t(addr_len + n + 1);
  uint32_t sum = count;
  p = write_hex_byte(p, count);
  for (int i = addr_len - 1; i >= 0; i--) {
    uint8_t b = uint8_t(address >> (8 * i));
    sum += b;
    p = write_hex_byte(p, b);
  }
  for (size_t i = 0; i < n; i++) {
    sum += data[i];
    p = write_hex_byte(p, data[i]);
  }
  // Only the low byte of the sum matters. An S9 record for address 0 sums to 3, so its checksum is
  // FC.
  p = write_hex_byte(p, uint8_t(~sum));
  *p++ = '\n';
  file_put_block(f, line, size_t(p - line));
}

// Flushes the buffer as one record and moves record_address past it, so the next record continues
// without a gap. An empty data record is dropped, while the S0 header is written even for a
// section without a name.
void write_srec_record(FILE *f, int t) {
  if (t != 0) {
    if (record_length == 0) return;
    // The whole record must be addressable, not only its first byte.
    uint64_t last = record_address + record_length - 1;
    if (out_of_range(record_address, t))
      report_output(OMSG_ADDRESS_RANGE, (unsigned long long)record_address);
    else if (out_of_range(last, t))
      report_output(OMSG_ADDRESS_RANGE, (unsigned long long)last);
  }
  put_record(f, char('0' + t), address_bytes(t), t == 0 ? 0 : record_address, record_buffer,
             record_length);
  record_address += record_length;
  record_length = 0;
}

inline void srec_add_byte(uint8_t byte) {
  record_buffer[record_length++] = byte;
  // Flushing as soon as the buffer is full keeps record_length below MAX_RECORD on entry, so the
  // store above stays in bounds.
  if (record_length == MAX_RECORD) write_srec_record(srec_file, srec_type);
  current_address++;
}

void add_bytes(const uint8_t *bytes, size_t n) {
  for (size_t i = 0; i < n; i++) srec_add_byte(bytes[i]);
}

void add_padding(const atom *a, const section *sec) {
  taddr aligned = atom_aligned_pc(a, taddr(current_address));
  // The difference is taken in taddr width: from 0x1001 to an aligned 0x1004 it is 3 bytes.
  uint64_t padding = uint64_t(taddr_unsigned(taddr_unsigned(aligned) - taddr_unsigned(current_address)));
  put_padding(a, sec, taddr_unsigned(padding),
              [](const uint8_t *bytes, size_t n, void *) { add_bytes(bytes, n); }, nullptr);
}

void write_section(FILE *f, section *sec) {
  size_t name_len = sec->name ? strlen(sec->name) : 0;
  // The name travels through record_buffer, so it is cut to the 32 bytes that fit there.
  if (name_len > MAX_RECORD) name_len = MAX_RECORD;
  if (name_len) memcpy(record_buffer, sec->name, name_len);
  record_length = name_len;
  write_srec_record(f, 0);

  // Must follow the S0 record, which has advanced record_address by the length of the name.
  current_address = record_address = uint64_t(taddr_unsigned(sec->org)) & addr_mask;
  for (atom *a = sec->first; a; a = a->next) {
    add_padding(a, sec);
    if (a->type == ATOM_DATA) {
      // Done after the padding, when current_address is the atom's own address, and before the
      // bytes are copied into records.
      resolve_pcrel_fields(a, taddr(current_address));
      add_bytes(a->content.data->data, a->content.data->size);
    } else if (a->type == ATOM_SPACE) {
      const space_block *sb = a->content.space;
      for (size_t k = sb->count; k > 0; k--) add_bytes(sb->fill, sb->element_size);
    }
  }
  // Writes the partly filled last record; when the data ended exactly on a full record, nothing is
  // left and the call does nothing.
  write_srec_record(f, srec_type);
}

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  if (!first_section) return;
  srec_file = f;
  for (symbol *sym = first_symbol; sym; sym = sym->next) {
    if (sym->type == SYM_IMP) report_output(OMSG_UNDEFINED_SYMBOL, sym->name);
    if (exec_symbol_name && strcmp(exec_symbol_name, sym->name) == 0) {
      exec_address = uint64_t(taddr_unsigned(get_symbol_value(sym))) & addr_mask;
      exec_symbol_name = nullptr;
    }
  }
  if (exec_symbol_name) report_output(OMSG_UNDEFINED_SYMBOL, exec_symbol_name);

  for (section *sec = first_section; sec; sec = sec->next) write_section(f, sec);

  if (out_of_range(exec_address, srec_type))
    report_output(OMSG_ADDRESS_RANGE, (unsigned long long)exec_address);
  // ':' is the character after '9', so types 1, 2 and 3 end with S9, S8 and S7.
  put_record(f, char(':' - srec_type), address_bytes(srec_type), exec_address, nullptr, 0);
}

// Returns 1 for an option it takes and 0 for others. With "-exec=" the name points into opt, so
// that string must live until the output is written.
int parse_output_option(char *opt) {
  if (strcmp(opt, "-s19") == 0)
    srec_type = 1;
  else if (strcmp(opt, "-s28") == 0)
    srec_type = 2;
  else if (strcmp(opt, "-s37") == 0)
    srec_type = 3;
  else if (strcmp(opt, "-exec") == 0)
    exec_symbol_name = "start";
  else if (strncmp(opt, "-exec=", 6) == 0)
    exec_symbol_name = opt + 6;
  else
    return 0;
  return 1;
}

}  // namespace

int setup_srec_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo motorola srecord output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
