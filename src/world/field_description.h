#pragma once

// The field in words, for a pupil who follows it with a screen reader: where Вертуня stands
// and faces, where А and Б are, which walls are next to it and how long its trace is.

#include <string>

#include "world/field.h"

namespace vertunya {

// One Windows-1251 text of a few sentences. Columns and rows are numbered from 0, as the
// strips beside the field number them; "ahead", "left" and "right" go by where Вертуня faces.
std::string DescribeField(const Field& field, const ExecutorState& executor, const Trace& trace);

}  // namespace vertunya
