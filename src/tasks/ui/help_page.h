#pragma once

// Builds the help window's page section by section, top to bottom: headings, wrapped text,
// algorithm lines kept as they are written, the example's field pictures and the run
// buttons' pictures beside what they do.

#include <QImage>
#include <QString>
#include <QStringList>

#include "tasks/ui/help_pictures.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace vertunya {

class HelpPage {
  public:
    explicit HelpPage(QWidget* page);

    QLabel* Heading(const char* text, bool underlined, const char* name);
    QLabel* Text(const char* text);
    // Algorithm lines keep their spaces and are never wrapped.
    QLabel* Lines(const char* text);
    QLabel* Lines(const QString& text);
    void LinesSideBySide(const QStringList& columns);
    // The two field pictures of the example, with a caption under each.
    void FieldPictures();
    // A tool-bar picture on its button face, beside what the button does.
    void RunButton(RunButtonPicture picture, const char* name, const char* text);
    void End();

  private:
    QLabel* MakeText(const char* text) const;
    QLabel* MakeLines(const QString& text) const;
    QLabel* MakePicture(const QImage& image, const char* name) const;

    QWidget* page_;
    QVBoxLayout* layout_;
};

}  // namespace vertunya
