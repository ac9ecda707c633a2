/*
 * Lays out a list of procedure names above a field for a new one, with labels on the left, and
 * keeps the list's selection steady. ShowNames refills the list and restores the selection by
 * text, while MoveNameSelection steps through whatever the list then holds. The panel starts
 * hidden.
 */
#include "work/ui/procedure_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "text/ui/qt_text.h"
#include "work/ui/work_controls.h"

namespace vertunya {

ProcedurePanel::ProcedurePanel(QWidget* parent, const LayoutRect& place) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelProc"));
    MakeRaised(this);
    Place(this, place);
    setToolTip(U8("<Esc> - закрыть данную панель без выбора имени процедуры "));
    const QString name_hint =
        U8("Если имени процедуры нет в списке, введите его  в нижнем поле ввода ");
    auto* choose_label = MakeLabel(this, "LabelChooseName", U8("Выбрать из списка"));
    auto* new_label1 = MakeLabel(this, "LabelNewName1", U8("Ввести имя "));
    auto* new_label2 = MakeLabel(this, "LabelNewName2", U8("новой процедуры"));
    // The list and the field stand right of the widest label.
    const int field_left = new_label2->width() + 12;
    // Both label and field widths depend on the panel's own width, so Place must have run by now.
    const int field_width = width() - field_left - 6;
    choose_label->setWordWrap(true);
    // The label was measured as a single line; doubling that height makes room for the text to
    // wrap in the narrow column.
    choose_label->setGeometry(6, 8, field_left - 10, 2 * choose_label->height() + 2);
    ListBoxProc = Named(new QListWidget(this), "ListBoxProc");
    ListBoxProc->setGeometry(field_left, 6, field_width, 104);
    ListBoxProc->setToolTip(name_hint);
    new_label1->move(6, 118);
    new_label2->move(6, new_label1->geometry().bottom() + 1);
    EditNewProc = Named(new QLineEdit(this), "EditNewProc");
    EditNewProc->setGeometry(field_left, 122, field_width, 24);
    EditNewProc->setToolTip(name_hint);
    hide();
}

void ProcedurePanel::ShowNames(const ProcedureNameList& names) {
    // The text is copied before clear(), which deletes the items. It is the shown form of the
    // name, so it can be matched against the new items' text.
    const QString selected =
        ListBoxProc->currentItem() != nullptr ? ListBoxProc->currentItem()->text() : QString();
    ListBoxProc->clear();
    for (const std::string& name : names) ListBoxProc->addItem(ShownText(name));
    const QList<QListWidgetItem*> same = ListBoxProc->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !same.isEmpty()) ListBoxProc->setCurrentItem(same.front());
}

void ProcedurePanel::MoveNameSelection(bool down) {
    const int count = ListBoxProc->count();
    if (count == 0) return;
    const QListWidgetItem* current = ListBoxProc->currentItem();
    // A list can have a current item that is not selected; that counts as no selection here.
    const int selected =
        current != nullptr && current->isSelected() ? ListBoxProc->currentRow() : -1;
    if (selected < 0) {
        if (down) ListBoxProc->setCurrentRow(0);
        return;
    }
    // Adding count - 1 steps back without going negative: with three names, Up from row 0 gives (0
    // + 2) % 3 = 2, and Down from row 2 gives 0.
    ListBoxProc->setCurrentRow(down ? (selected + 1) % count : (selected + count - 1) % count);
}

}  // namespace vertunya
