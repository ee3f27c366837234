#pragma once
#include "k/K.h"
