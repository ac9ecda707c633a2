#pragma once

// Not compiled: the one file that a world sources list of the tests names.

#include "world/field.h"
