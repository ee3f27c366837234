#pragma once
#include "engine/e/E.h"
