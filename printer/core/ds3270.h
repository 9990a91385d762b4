// 3270 data stream (LU3) decoder, read replies and the LU3 print formatter.
#pragma once

#include <cstdint>

#include "lx_session.h"

namespace lx {

void Decode3270Command(PrinterSession* session, const uint8_t* data,
                       int length);
void SetScreenSize(PrinterSession* session, int useDefault);
void ClearPrinterBuffer(PrinterSession* session);
void EraseUnprotected(PrinterSession* session, int start, int stop,
                      int mdtAction, int clearAttributes);
int FirstUnprotectedAddress(PrinterSession* session);
void EraseReset(PrinterSession* session, const uint8_t* field, int length);
int FieldCellCount(PrinterSession* session, int address);
uint8_t HighlightOf(PrinterSession* session, int address);
uint8_t ColourOf(PrinterSession* session, int address);
uint8_t CharacterSetOf(PrinterSession* session, int address);
uint8_t TransparencyOf(PrinterSession* session, int address);

// Query and read replies.
extern const uint8_t BufferAddressCodes[64];
void BuildQueryReply(PrinterSession* session, const uint8_t* field,
                     int length);
void Send3270ReadReply(PrinterSession* session, int readKind, uint8_t aid);
// Emit the reply bytes of the cell at *address at out and step *address on
// by one (wrapping); returns the position behind the bytes.
uint8_t* ReadReplyCell(PrinterSession* session, int* address, uint8_t* out,
                       int readKind);
// Release savedQuery (at exit).
void FreeSavedQuery(PrinterSession* session);

// LU3 print formatter.
int FormatLu3Print(PrinterSession* session);

}  // namespace lx
