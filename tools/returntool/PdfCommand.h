#pragma once
// Prints every page of the return's loaded forms, in print order, to one PDF file.
#include <string>

namespace ld {
class DocumentImpl;

// Empty on success, else what went wrong. Needs no display: Qt's offscreen platform is used.
std::string printReturnToPdf(DocumentImpl& doc, const std::string& outPath);
}  // namespace ld
