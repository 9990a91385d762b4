// ANSI <-> host code page 037, the pair that goes into "<SYS>-Translate".
#ifndef STANDIN_CODE_TABLES_H
#define STANDIN_CODE_TABLES_H

namespace standin {

extern const unsigned char kAnsiToHost[256];
extern const unsigned char kHostToAnsi[256];

}  // namespace standin

#endif
