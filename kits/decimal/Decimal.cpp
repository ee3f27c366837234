#include "decimal/Decimal.h"
