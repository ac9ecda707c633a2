#pragma once

// Not compiled: a world header that reaches up in angle brackets.

#include <work/work_stages.h>
