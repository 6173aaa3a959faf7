// The host's print export of a document: EPS and PDF files of the visible,
// printable layers, with process (gray, CMYK, RGB) and spot colours as
// separations and a bounding box from the art's own geometry (unpainted paths
// count, painted strokes add their reach). Both writers are deterministic: the
// same document gives the same bytes.
#pragma once

#include <string>

namespace arthost {

class Document;

struct ExportOptions {
    enum class LineEnd {
        lf,
        cr,
        crlf
    };
    LineEnd lineEnd = LineEnd::lf;  // EPS only
    /** The "%%Title:" of an EPS and the /Title of a PDF; "" leaves it out. */
    std::string title;
    /** EPS only: a DOS EPS with a TIFF picture of the page after the PostScript. */
    bool tiffPreview = false;
};

/** The EPS file of `doc`; false and `error` for art the writer cannot place
    (linked or embedded images, art the host keeps only as written) and for a
    document without anything to write. */
bool writeEpsDocument(const Document& doc, const ExportOptions& options, std::string& bytes, std::string& error);
/** The PDF file of `doc` (one page the size of the bounding box); fails as above. */
bool writePdfDocument(const Document& doc, const ExportOptions& options, std::string& bytes, std::string& error);

}  // namespace arthost
