#pragma once
// File names the shell proposes or accepts: the project's plain file names.
#include "foundation/FileNames.h"
