// State the parse module's source files share among themselves.
#pragma once

struct source;

// The source whose text holds the body being collected.
extern source *block_source;
// The empty text unbound parameter slots point at.
char *source_empty_text();
