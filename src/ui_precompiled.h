// Qt headers that nearly every window file includes, parsed once per build.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>
