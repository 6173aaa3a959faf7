// Copies an EPS or PDF file that the host wrote into the hot folder with a
// comment block inserted, as the raster workflow reads it.
// Not the block's content (RipComment.h).
#pragma once

#include <cstdint>
#include <string>

// Reads `temporaryPath`, writes `finalPath` with "%%Title:" lines naming
// `documentName` and `block` after the "%%EndComments" line; a DOS EPS binary
// header is carried over with its section offsets moved by the insertion.
// The final file is written beside its place and renamed there only when
// whole, and never replaces a file of that name (another job's). The
// temporary file is removed whatever happens. kQVUnknownErr when a file
// cannot be read or written, the header comments do not end, or the final
// name is taken.
int32_t InsertPSComment(const char* temporaryPath, const char* finalPath, const std::string& block,
                        const char* documentName);

// The bytes `InsertPSComment` writes for an input (for the callers above and tests).
int32_t InsertPSCommentBytes(const std::string& input, const std::string& block, const char* documentName,
                             std::string& output);

// A PDF likewise: the block replaces its final "%%EOF" line (ended by CR LF or
// by CR alone), and "%%EOF" and a carriage return follow it. kQVUnknownErr
// for a file that ends otherwise.
int32_t InsertPDFComment(const char* temporaryPath, const char* finalPath, const std::string& block);
int32_t InsertPDFCommentBytes(const std::string& input, const std::string& block, std::string& output);
