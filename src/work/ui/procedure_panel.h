#pragma once

// The work window's procedure panel PanelProc: the names of the algorithm's procedures to
// choose from, and a field for a new name. ОПИСАНИЕ and ВЫЗОВ open it.

#include <QFrame>

#include "algorithm/algorithm_text.h"
#include "work/work_window_geometry.h"

class QLineEdit;
class QListWidget;

namespace vertunya {

class ProcedurePanel : public QFrame {
  public:
    ProcedurePanel(QWidget* parent, const LayoutRect& place);

    // The algorithm's names; a name stays selected while it is listed.
    void ShowNames(const ProcedureNameList& names);
    // Up and Down walk the names round; Down with none selected takes the first.
    void MoveNameSelection(bool down);

    QListWidget* ListBoxProc = nullptr;
    QLineEdit* EditNewProc = nullptr;
};

}  // namespace vertunya
