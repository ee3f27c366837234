#include "E.h"
#include "kits/k/K.h"
#include <string>
  #  include "forms/f/F.h"
#include "no/such/file.h"
#include "misc/M.h"
