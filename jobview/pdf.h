// A laid-out job as a PDF document, made in memory with the PDF library:
// one page per page of the job on the job's paper, each character where
// the printer puts it, in the standard Courier faces (regular and bold),
// which every PDF reader has, so that nothing is embedded and the columns
// of the print maps line up exactly.  Writing the document to a file is the
// caller's business (the platform's PDF device).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "jobview/layout.h"

// JV_OK with the document in *out, or JV_PDF_FAILED when the library could
// not make it (out of memory).  A job without pages gives one blank page.
// `title` goes into the document's information (ASCII).
int jv_pdf(const JvJob& job, const std::string& title, std::vector<uint8_t>* out);

// The byte of the PDF's text encoding (WinAnsi) that prints a code page 437
// character: the same letter where the encoding has it, else a look-alike
// (box drawing as + - | =, shades and blocks as #).
uint8_t jv_winansi(uint8_t cp437);
