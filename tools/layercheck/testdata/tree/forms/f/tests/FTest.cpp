#include "forms/f/F.h"
#include "efiling/x/X.h"
