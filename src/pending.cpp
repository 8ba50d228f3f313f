// Stand-ins for operations whose modules are not built yet, so that every
// program links and runs. Each owner deletes its block when the real module
// lands.
#include <cstring>

#include "ruvo.h"

// Weak, so that a module's real definitions take over as soon as they are
// linked, even before its stand-ins are deleted here.
#define PENDING __attribute__((weak))

// symbol
PENDING int setup_symbol_tables() { return 1; }
PENDING symbol *set_expr_symbol(const char *, expr *) { return nullptr; }
PENDING symbol *get_internal_symbol(const char *) { return nullptr; }
PENDING void dump_symbol(FILE *, symbol *) {}
PENDING symbol *symbol_list;

// expr: consumes the whole text so that no trailing garbage is seen.
PENDING expr *read_expr(char **s) {
  *s += strlen(*s);
  return nullptr;
}
PENDING expr *num_leaf(taddr) { return nullptr; }
PENDING int compute_expr(expr *, taddr *out, section *, taddr) {
  *out = 0;
  return 1;
}

// parse
PENDING source *current_source;
PENDING source_text *source_text_list;
PENDING int source_text_count;
PENDING include_dir *include_dir_list;
PENDING unsigned source_count;

PENDING include_dir *add_include_dir(const char *path) {
  include_dir **tail = &include_dir_list;
  while (*tail) tail = &(*tail)->next;
  include_dir *dir = static_cast<include_dir *>(alloc_zeroed(sizeof(include_dir)));
  dir->path = add_path_separator(path);
  *tail = dir;
  return dir;
}

// parse: reads the file whole and makes it the current source.
PENDING source *include_input_file(const char *path) {
  FILE *f = fopen(path, "r");
  if (!f) {
    report_general(12, path);
    return nullptr;
  }
  size_t size = 0, room = 65536;
  char *text = static_cast<char *>(alloc_mem(room + 2));
  for (size_t got; (got = fread(text + size, 1, room - size, f)) > 0;) {
    size += got;
    if (size == room) {
      room *= 2;
      text = static_cast<char *>(realloc_mem(text, room + 2));
    }
  }
  fclose(f);
  text[size++] = '\n';
  text[size] = '\0';
  source_text *st = static_cast<source_text *>(alloc_zeroed(sizeof(source_text)));
  st->index = ++source_text_count;
  st->name = copy_string(path);
  st->text = text;
  st->size = size;
  st->next = source_text_list;
  source_text_list = st;
  source *src = static_cast<source *>(alloc_zeroed(sizeof(source)));
  src->parent = current_source;
  src->parent_line = current_source ? current_source->line : 0;
  src->srcfile = st;
  src->name = copy_string(path);
  src->text = text;
  src->size = int(size);
  src->repeat = 1;
  src->num_params = -1;
  src->id = source_count++;
  src->srcptr = text;
  src->bufsize = 256;
  src->linebuf = static_cast<char *>(alloc_zeroed(256));
  current_source = src;
  return src;
}
PENDING source *include_file(const char *name) { return include_input_file(name); }
PENDING int setup_parse() { return 1; }

// resolve
PENDING int final_pass_flag;
PENDING void resolve() {}
PENDING void final_pass() {}
PENDING void check_symbols() {}

// listing: the dependency list is empty until files are recorded.
PENDING listing *current_listing;
PENDING void emit_listing(const char *) {}
PENDING void write_dependencies(FILE *f) {
  if (dependency_mode == DEPS_MAKE) fputs("\n", f);
}
