#pragma once

// The faces the windows are laid out with. Each is asked for by its own name and by the
// name of its metric twin that the Debian package brings (fonts-liberation), so that the
// texts keep their widths on a machine without the original faces.

#include <QFont>

namespace vertunya {

// "Arial", else "Liberation Sans", else the system's sans-serif face.
QFont ArialFont();
// "Times New Roman", else "Liberation Serif", else the system's serif face.
QFont TimesFont();

}  // namespace vertunya
