/*
 * Fills a fixed-size window with one long scrolling page of Russian text and pictures. ShowHelp
 * brings the window up; the first show event finds the scroll area empty and runs WriteHelp, whose
 * writers add their sections in turn through one HelpPage. Most of the wording is fixed here,
 * while the example's lines and the condition heads come from shared data, so sentences that
 * describe that data must be kept in step by hand. Closing hides the window and leaves the
 * finished page in place for the next ShowHelp.
 */
#include "tasks/ui/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStringList>
#include <QWindow>

#include "algorithm/conditions.h"
#include "tasks/ui/help_page.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// The executor and its three commands.
void WriteCommands(HelpPage& page) {
    // The second argument underlines the heading. The headings of the example, the constructs and
    // the procedures pass false, so they read as parts under this one.
    page.Heading("Набор команд", true, "HeadingCommands");
    page.Text(
        "Вертуня — исполнитель, который живёт на клетчатом поле и выполняет ваши команды. "
        "Он понимает всего три команды:");
    page.Text("ШАГ — Вертуня переходит на одну клетку вперёд и рисует за собой след.");
    page.Text("ПРЫЖОК — Вертуня перепрыгивает на одну клетку вперёд, но следа не оставляет.");
    page.Text(
        "ПОВОРОТ — Вертуня поворачивается на месте на четверть круга (на 90 градусов) против "
        "часовой стрелки.");
    // The size of 12 is written out here and set separately in the example field's Size; a change
    // to one does not reach the other.
    page.Text(
        "Вертуня ходит по разлинованному полю постоянного размера — 12 на 12 клеток. Он всегда "
        "начинает путь из точки А и смотрит туда, куда показывает красная стрелка. Закончить "
        "путь он должен в точке Б, а куда он смотрит в конце, не важно.");
    page.Text(
        "Если Вертуня остановится в любой другой клетке, это ошибка. Ваше решение проверяет "
        "программа, а не учитель, и она заметит даже одну лишнюю клетку или лишний отрезок "
        "следа.");
    page.Text(
        "Сквозь стену и за край поля Вертуня пройти не может. Если приказать ему шагнуть или "
        "прыгнуть в стену, он откажется, и выполнение алгоритма прекратится.");
}

// A task, its two pictures and the algorithm that solves it.
void WriteExample(HelpPage& page) {
    page.Heading("Пример простого алгоритма", false, "HeadingExample");
    // The wording relies on FieldPictures placing the start picture on the left and the pattern on
    // the right.
    page.Text(
        "Задача. На левом рисунке показано, где Вертуня стоит в начале: в точке А, а стрелка "
        "смотрит вправо. Нужно, чтобы Вертуня нарисовал такой же след, как на правом рисунке "
        "(это образец), и пришёл в точку Б.");
    page.FieldPictures();
    page.Text("Вот алгоритм, который решает эту задачу:");
    QStringList example;
    for (const std::string& line : HelpExampleAlgorithm()) example << ToQString(line);
    // Joined with line breaks, the twelve lines form a single label, so they keep an even line
    // distance instead of getting the layout's spacing between them.
    page.Lines(example.join(QLatin1Char('\n')));
    // This paragraph and the next explain the algorithm by the number and order of its lines:
    // three heading lines, one step, three turns, a jump, a turn and a step. The pictures follow a
    // change in HelpExampleAlgorithm by themselves, but these sentences do not.
    page.Text(
        "Первые три строки — заголовок: имя алгоритма и две строки о том, что дано и что надо "
        "получить. Команды стоят между словами НАЧ (начало) и КОН (конец) и выполняются по "
        "порядку, сверху вниз.");
    page.Text(
        "Первый ШАГ рисует отрезок следа. Три ПОВОРОТА подряд поворачивают Вертуню на три "
        "четверти круга против часовой стрелки — это то же самое, что одна четверть по часовой "
        "стрелке, и теперь Вертуня смотрит вниз. ПРЫЖОК переносит его на клетку ниже без следа, "
        "поэтому на образце здесь пусто. Последний ПОВОРОТ снова направляет Вертуню вправо, а "
        "последний ШАГ рисует второй отрезок и приводит его в точку Б.");
}

// The branch's (loop's) head on each condition of the table, each followed by `body`.
QStringList ConditionColumns(bool loop, const QString& body) {
    // One string for each row of the table, in table order. The body has to begin with a line
    // break, because it is joined straight to the head: a loop head followed by "\nНЦ\n
    // команды\nКЦ" gives the head and three lines below it.
    QStringList columns;
    for (const ConditionRow& row : kConditionTable) {
        columns << ToQString(loop ? row.loop_head : row.branch_head) + body;
    }
    return columns;
}

// The branch and the loop, each with its conditions.
void WriteConstructs(HelpPage& page) {
    page.Heading("Управляющие конструкции", false, "HeadingConstructs");
    page.Text(
        "Кроме команд, в алгоритме бывают управляющие конструкции. Они помогают Вертуне решать, "
        "что делать, смотря по тому, есть ли прямо перед ним стена. Край поля тоже считается "
        "стеной.");
    // The text promises two kinds here and again for the loop, while the columns come from
    // kConditionTable; another row there would add a column but leave both sentences as they are.
    page.Text("Конструкция ВЕТВЛЕНИЕ бывает двух видов:");
    page.LinesSideBySide(ConditionColumns(
        false, QStringLiteral("\n   ТО\n       команды\n   ИНАЧЕ\n       команды\nВСЁ")));
    page.Text(
        "Вертуня проверяет условие. Если оно верно, он выполняет команды после ТО, а если "
        "неверно — команды после ИНАЧЕ. Потом он переходит к строке, которая стоит после ВСЁ.");
    page.Text(
        "Ветвь ИНАЧЕ можно убрать, если она не нужна: щёлкните правой кнопкой мыши по строке "
        "ИНАЧЕ и выберите в меню «Удалить ветвь ИНАЧЕ». Тогда при неверном условии Вертуня "
        "ничего не делает и сразу переходит к строке после ВСЁ.");
    page.Text("Конструкция ЦИКЛ (цикл с предусловием) тоже бывает двух видов:");
    page.LinesSideBySide(ConditionColumns(true, QStringLiteral("\nНЦ\n    команды\nКЦ")));
    page.Text(
        "Перед каждым повторением Вертуня проверяет условие. Пока оно верно, он снова и снова "
        "выполняет команды между НЦ (начало цикла) и КЦ (конец цикла). Как только условие "
        "становится неверным, цикл заканчивается, и Вертуня переходит к строке после КЦ. "
        "Следите, чтобы команды внутри цикла когда-нибудь сделали условие неверным, иначе цикл "
        "никогда не закончится.");
}

// Describing a procedure and calling it.
void WriteProcedures(HelpPage& page) {
    page.Heading("Процедуры", false, "HeadingProcedures");
    page.Text(
        "Процедура — это маленький вспомогательный алгоритм со своим именем. Если одни и те же "
        "команды нужны в алгоритме несколько раз, их удобно записать один раз в процедуре, а "
        "потом просто вызывать её по имени.");
    page.Text("Описание процедуры выглядит так:");
    // Lines keeps the four leading spaces, which show that the commands stand inside the
    // procedure; Text would wrap a long line.
    page.Lines(
        "ПРОЦЕДУРА имя\n"
        "    команды\n"
        "КОНЕЦ ПРОЦЕДУРЫ");
    page.Text(
        "Описание всегда ставится в конец алгоритма автоматически: после основной части (после "
        "КОН) и после тех процедур, которые вы описали раньше. Описывать одну процедуру внутри "
        "другой нельзя.");
    page.Text("Чтобы Вертуня выполнил процедуру, в алгоритм вставляют её вызов:");
    page.Lines("ДЕЛАЙ имя");
    page.Text(
        "Встретив вызов, Вертуня выполняет все команды процедуры, а потом возвращается и "
        "продолжает алгоритм со следующей строки. Одну и ту же процедуру можно вызывать "
        "сколько угодно раз.");
}

// How the algorithm is put in and changed without typing.
void WriteEditing(HelpPage& page) {
    page.Heading("Ввод и редактирование алгоритма", true, "HeadingEditing");
    // The seven buttons named here answer to the seven keys F2 to F8. The names are plain text,
    // not taken from the command panel, so renaming a button or moving a key means changing this
    // paragraph too.
    page.Text(
        "Набирать алгоритм на клавиатуре не нужно. Команды и целые конструкции вставляются "
        "кнопками панели команд (ШАГ, ПРЫЖОК, ПОВОРОТ, ОПИСАНИЕ, ВЫЗОВ, ВЕТВЛЕНИЕ, ЦИКЛ) или "
        "клавишами F2–F8. Новая строка всегда появляется над текущей строкой. Текущая строка "
        "выделена цветом; чтобы сделать текущей другую строку, щёлкните по ней мышью.");
    page.Text(
        "Кнопки ОПИСАНИЕ и ВЫЗОВ открывают список процедур. Имя новой процедуры наберите в поле "
        "«Ввести имя новой процедуры» и нажмите Enter. Потом это имя можно просто выбрать из "
        "списка. Эти же кнопки и закрывают список.");
    // The whole list is one label: the line breaks in the literal start the items, and word wrap
    // still folds the long ones. The menu items are quoted by their captions and must match the
    // menu word for word to be found by the pupil.
    page.Text(
        "Если щёлкнуть по строке алгоритма правой кнопкой мыши, откроется меню. В нём можно:\n"
        "– удалить команду («Удалить строку»);\n"
        "– удалить целую конструкцию — ветвление или цикл вместе со всем, что внутри "
        "(«Удалить конструкцию»);\n"
        "– удалить ветвь ИНАЧЕ («Удалить ветвь ИНАЧЕ»);\n"
        "– удалить описание процедуры («Удалить процедуру»), когда её больше нигде не "
        "вызывают;\n"
        "– удалить всё тело алгоритма и начать заново («Удалить тело алгоритма»);\n"
        "– вставить пустую строку («Вставить пустую строку»);\n"
        "– вставить комментарий («Вставить комментарии»): наберите любой текст и нажмите "
        "Enter, а знаки // программа поставит перед ним сама. Комментарий Вертуня не "
        "выполняет, он нужен только вам.");
    page.Text("Отдельную команду можно удалить и клавишей Delete.");
    page.Text(
        "Когда удаляется всё тело алгоритма, список процедур тоже становится пустым. А когда "
        "алгоритм загружается из файла, в список процедур попадают имена процедур из этого "
        "файла.");
}

// The run buttons.
void WriteRunning(HelpPage& page) {
    page.Heading("Выполнение алгоритма ", true, "HeadingRunning");
    page.Text(
        "Когда алгоритм составлен, перейдите к этапу «Отладка» и запустите его одной из кнопок "
        "на панели инструментов:");
    // The second argument becomes the object name of the picture's label, by which it can be found
    // on the page; the text beside it gets no name.
    page.RunButton(RunButtonPicture::SlowRun, "PictureSlowRun",
                   "Медленное выполнение. Вертуня выполняет алгоритм не спеша, а строка, которую "
                   "он выполняет, выделяется в алгоритме, так что можно проследить каждую "
                   "команду. Эта кнопка заменяет пошаговое выполнение.");
    page.RunButton(RunButtonPicture::FastRun, "PictureFastRun",
                   "Быстрое выполнение. Вертуня выполняет алгоритм быстро — так удобно "
                   "проверить, правильно ли алгоритм работает целиком.");
    page.RunButton(RunButtonPicture::Stop, "PictureStop",
                   "Остановка. Прерывает выполнение алгоритма в любой момент.");
    page.Text(
        "Если на поле есть стены, которые передвигаются, Вертуня пройдёт алгоритм при каждом их "
        "положении, и после каждого раза программа скажет, чем он закончился.");
}

// Kept with the page but never shown to the pupil.
void WriteMore(HelpPage& page) {
    // Both labels are kept so that they can be hidden once they are on the page.
    QLabel* more = page.Heading("Дополнительные возможности", true, "HeadingMore");
    QLabel* more_text = page.Text(
        "Алгоритм можно сохранить в файле и загрузить из файла через меню строки алгоритма "
        "(«Сохранить алгоритм в файле», «Загрузить алгоритм из файла»). В задачах, начиная с "
        "4-го урока, размер поля можно менять в пункте меню «Размер поля». Пункт «Образец» "
        "показывает рисунок, который нужно получить, а пункт «Оптимально» — из чего состоит "
        "лучшее решение.");
    // Heading names its label, but Text does not, so the name is set here.
    more_text->setObjectName(QStringLiteral("TextMore"));
    // An explicit hide stays in force when the page is shown later, whereas a child that was
    // merely never shown would appear together with its parent. The layout gives hidden labels no
    // room.
    more->hide();
    more_text->hide();
}

// The whole reference, in the order the pupil meets its parts.
void WriteHelp(HelpPage& page) {
    // The order of these calls is the order on the page. End must stay last, since its stretch has
    // to lie below all the sections.
    WriteCommands(page);
    WriteExample(page);
    WriteConstructs(page);
    WriteProcedures(page);
    WriteEditing(page);
    WriteRunning(page);
    WriteMore(page);
    page.End();
}

}  // namespace

TfrmHelp9::TfrmHelp9(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TfrmHelp9"));
    // CustomizeWindowHint switches off the default title bar buttons, so just the hints listed
    // here remain. There is no maximize button, as the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(U8("Графический исполнитель \"Вертуня\".  Справочная система."));
    setFixedSize(680, 536);
    // An open help window does not keep the program running after the welcome window.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The scroll area is a child of the window, which deletes it. It stays empty until the first
    // show event.
    ScrollBox_ = new QScrollArea(this);
    ScrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox_->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so wrapped text folds to fit and grows
    // downwards. With the horizontal bar switched off, an unwrapped row wider than the viewport
    // would be cut with no way to scroll to it.
    ScrollBox_->setWidgetResizable(true);
    ScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No layout manages the window, so this size has to repeat the one given to setFixedSize.
    ScrollBox_->setGeometry(0, 0, 680, 536);

    // Centres the window in the part of the screen that task bars leave free. On a free area of
    // 1920 x 1080 the centre is (959, 539), and taking off half of 680 x 536 puts the corner at
    // (619, 271). Without a screen the window keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmHelp9::ShowHelp() {
    // A modal work window blocks every window but its own: the help window becomes one of
    // its own so that the pupil can read it while the work window stays usable.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        if (QWindow* modal_window = modal->windowHandle()) {
            // A widget that has not been shown yet may have no native window, and windowHandle()
            // is then null. Asking for winId() creates it; the number itself is not needed. The
            // transient parent is set before show, so that the window already belongs to the modal
            // one when it appears.
            winId();
            if (windowHandle()) windowHandle()->setTransientParent(modal_window);
        }
    }
    // show() would leave a minimized window minimized, so that state needs showNormal(). For a
    // window already on the screen show() changes nothing, and its scroll position stays.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    // raise() puts the window above the others, and activateWindow() asks for the keyboard as
    // well; being on top does not bring the focus by itself.
    raise();
    activateWindow();
}

void TfrmHelp9::FormClose() { hide(); }

// The pages and their pictures are made when the pupil first opens the help, so that the
// program's start does not wait for a window most lessons never show.
void TfrmHelp9::showEvent(QShowEvent* event) {
    // The scroll area's own widget serves as the mark that the page is built. Show events come
    // again after each hiding and may come when a minimized window is restored, so without this
    // test the page would be rebuilt and the reading place lost.
    if (!ScrollBox_->widget()) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("HelpPage"));
        page->setBackgroundRole(QPalette::Window);
        page->setAutoFillBackground(true);
        // The builder lives only in this block. It holds plain pointers to the page and its
        // layout, so nothing on the page goes away with it.
        HelpPage builder(page);
        WriteHelp(builder);
        // The page is filled first because a scroll area expects its widget to have a layout by
        // the time it is set. From here on the scroll area owns the page, which was made without a
        // parent.
        ScrollBox_->setWidget(page);
    }
    QWidget::showEvent(event);
}

void TfrmHelp9::closeEvent(QCloseEvent* event) {
    FormClose();
    // The window is already hidden, so the event is refused and Qt does not carry out the close
    // itself.
    event->ignore();
}

}  // namespace vertunya
