#include "app/a/A.h"
