#pragma once
// The form-definition files compiled into formbank (generated list).
#include <vector>

namespace ld {

struct EmbeddedFormFile {
  const char* path;            // relative to the year folder ("pages/S8.form")
  const unsigned char* data;
  unsigned long size;
};

const std::vector<EmbeddedFormFile>& embeddedFormFiles();

}  // namespace ld
